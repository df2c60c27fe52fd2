/*
 * Reads assembler numbers: a run of number characters with an optional radix suffix H, B, O or D,
 * decimal by default. The value wraps to 16 bits. ParseNumber upper-cases the text and checks its
 * character classes. NumberValue applies the radix and checks every digit against it.
 */
#include "core/asm/number_syntax.h"

#include <string>

#include "core/asm/scanner.h"

namespace edumac8 {
namespace {

int DigitValue(char c) {
  // 99 is beyond every radix, so any character other than 0-9 or upper-case A-F fails the digit
  // check.
  return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
}

}  // namespace

std::optional<std::uint16_t> NumberValue(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int radix = 10;
  // The last character chooses the radix. For example, "1FH" gives 31 and "101B" gives 5. A
  // trailing B or D is taken as a suffix, not as a hex digit.
  switch (digits.back()) {
    case 'H':
      radix = 16;
      digits.remove_suffix(1);
      break;
    case 'B':
      radix = 2;
      digits.remove_suffix(1);
      break;
    case 'O':
      radix = 8;
      digits.remove_suffix(1);
      break;
    case 'D':
      digits.remove_suffix(1);
      break;
    default:
      break;
  }
  std::uint16_t value = 0;
  for (char d : digits) {
    if (DigitValue(d) >= radix) return std::nullopt;
    // The value wraps modulo 65536: for "65536", 6553*10+6 becomes 0.
    value = static_cast<std::uint16_t>(value * radix + DigitValue(d));
  }
  return value;
}

std::optional<std::uint16_t> ParseNumber(std::string_view text) {
  std::string upper;
  for (char c : text) upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (upper.empty() || !(CharClass(upper[0]) & charclass::NumberStart)) return std::nullopt;
  std::size_t i = 0;
  while (i < upper.size() && (CharClass(upper[i]) & charclass::NumberCont)) ++i;
  // A single H or O may follow the run of number characters. Any character left after that means
  // the text is not a number.
  if (i < upper.size() && (upper[i] == 'H' || upper[i] == 'O')) ++i;
  if (i != upper.size()) return std::nullopt;
  return NumberValue(upper);
}

}  // namespace edumac8
