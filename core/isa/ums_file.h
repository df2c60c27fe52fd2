// Instruction-system source files (.UMS) on disk: written in GB2312 with CR LF like every text
// file of the workbench, read as the source editor reads text (GB2312, else UTF-8; LF, CR LF
// or CR line ends).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/isa/ums_reader.h"
#include "core/platform/error.h"

namespace edumac8 {

// Builds the file's source: the build with its errors and warnings, or the file's own error
// (a Read error when it cannot be read whole, a Format error when it is not text: a NUL byte,
// neither GB2312 nor UTF-8).
ErrorOr<UmsBuild> BuildUmsFile(const std::string& path);

// The file's bytes for a UTF-8 source with LF line ends; nothing when the text holds a
// character GB2312 lacks.
std::optional<std::string> EncodeUmsFile(std::string_view utf8);

// Writes atomically; returns the write error on failure (also for a text GB2312 cannot hold,
// which is then not written at all).
std::optional<Error> SaveUmsFile(const std::string& path, std::string_view utf8);

}  // namespace edumac8
