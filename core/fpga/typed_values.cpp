/*
 * Turns text into values: positions and clock counts are read as mode-file integers after trimming
 * spaces and tabs, and a text becomes a single GB2312 line.
 */
#include "core/fpga/typed_values.h"

#include "core/fpga/mode_file.h"
#include "core/platform/text_codec.h"

namespace edumac8 {
namespace {

std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Keeps `old` unless the text is an integer within 0..limit; for example "$1F" with limit 900
// gives 31.
int TypedPosition(std::string_view text, int old, int limit) {
  const std::optional<long long> n = ParseModeInteger(Trimmed(text));
  return n && *n >= 0 && *n <= limit ? static_cast<int>(*n) : old;
}

std::uint32_t TypedClockCount(std::string_view text) {
  const std::optional<long long> n = ParseModeInteger(Trimmed(text));
  // Accepts -2^31..2^32-1 and keeps the low 32 bits, so "-1" gives 0xFFFFFFFF; anything else gives
  // 0.
  if (!n || *n < -2147483648LL || *n > 4294967295LL) return 0;
  return static_cast<std::uint32_t>(static_cast<unsigned long long>(*n));
}

std::string TypedText(std::string_view utf8) {
  std::string line(utf8);
  // CR and LF become spaces so the result stays one line.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return Utf8ToGb2312(line);
}

}  // namespace edumac8
