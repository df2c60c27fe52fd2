// The text the user reads for a core error that may be there; empty when there is none.
#pragma once

#include <optional>
#include <string>

#include "core/platform/error.h"

namespace edumac8::test {

inline std::string TextOf(const std::optional<Error>& error) {
  return error ? ErrorText(*error) : std::string();
}

}  // namespace edumac8::test
