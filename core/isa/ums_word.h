// One micro-word as the instruction-system source writes it: signal names, X=code, S=code,
// HIGH=number (the cell's high byte), six hex digits, or "-" for the empty word, in any order
// and letter case. Each field takes one value: a field given twice must agree with itself
// (so "CBFFFF PCOE" is accepted and "CBFFFF MAROE" is not).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/isa/ums_lexer.h"

namespace edumac8 {

struct UmsWord {
  std::uint32_t bits = 0;            // the 24-bit micro-word
  std::optional<std::uint8_t> high;  // HIGH=, when given
};

struct UmsWordError {
  int column = 0;
  std::string text;  // UTF-8
};

// The words of a micro-word line (at least one). Signals not named are not asserted, CN is 0,
// X and S are 7.
std::variant<UmsWord, UmsWordError> ParseUmsWord(const std::vector<UmsToken>& tokens);

// A whole text typed as one micro-word ("PCOE EMRD IREN" or "CBFFFF"); a remark after ';' is
// ignored. Gives the 24-bit word or the reason it is refused. The high byte belongs to the
// cell, not to the word: HIGH= is refused here.
std::variant<std::uint32_t, std::string> ParseMicroWordText(std::string_view text);

// True for exactly six hex digits.
bool IsHexWord(std::string_view word);

}  // namespace edumac8
