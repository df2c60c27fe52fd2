// The reader of EX.INI, the experiment catalogue. The catalogue is a sequence of
//   实验定义 = {  fields  }
// whose fields name the experiment, its wiring and operating steps, its three text blocks and
// its two pictures. The reader stops at the first error; what it read until then stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/guide/catalogue_lexer.h"
#include "core/guide/experiment.h"
#include "core/platform/error.h"

namespace edumac8 {

// Fills `catalogue` from the file's bytes (cleared first; CurrentExp 1 when an entry was
// read, else 0). Returns the error that stopped the reading.
std::optional<CatalogueError> ParseExperiments(std::string_view file,
                                               ExperimentCatalogue& catalogue);

// The error box's text: the message, "   行：" and the line (UTF-8).
std::string ErrorBoxText(const CatalogueError& error);

// Reads the catalogue file at `path` into the catalogue, as ParseExperiments does. Returns
// the error (FileRole::Catalogue) when the file cannot be read or holds an error; a format
// error's detail is the error box's text.
std::optional<Error> ReadExperimentFile(const std::string& path, ExperimentCatalogue& catalogue);

// LoadExperiments: reads helpDir + "EX.INI" into the catalogue.
std::optional<Error> LoadExperiments(const std::string& helpDir, ExperimentCatalogue& catalogue);

}  // namespace edumac8
