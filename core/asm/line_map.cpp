/*
 * Keeps one record per listed line, in listing order, and answers every query by a linear scan. A
 * line's number is its position among the records of its own file, counting from the first.
 * AddressToLine looks for the record holding code at an address. LineToAddress and
 * FirstCodeLineFrom count only the records of file 1.
 */
#include "core/asm/line_map.h"

namespace edumac8 {

// The record is kept even when it fills the map. At that point size() equals kCapacity (1001), and
// the false result tells the caller to stop adding.
bool LineMap::Add(std::int32_t address, std::uint8_t file) {
  records_.push_back({address, file});
  return size() < kCapacity;
}

std::optional<SourceLine> LineMap::AddressToLine(std::uint32_t address) const {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const Record& r = records_[i];
    // The first record with code at or above the address decides the answer. If it is not exactly
    // the address, no line is returned, so an address inside a longer instruction gives nothing.
    if (r.address < 0 || static_cast<std::uint32_t>(r.address) < address) continue;
    if (static_cast<std::uint32_t>(r.address) != address) return std::nullopt;
    int line = 0;
    for (std::size_t j = 0; j <= i; ++j)
      if (records_[j].file == r.file) ++line;
    return SourceLine{r.file, line};
  }
  return std::nullopt;
}

std::optional<std::uint32_t> LineMap::LineToAddress(int line) const {
  int seen = 0;
  for (const Record& r : records_) {
    if (r.file != 1 || ++seen != line) continue;
    if (r.address < 0) return std::nullopt;
    return static_cast<std::uint32_t>(r.address);
  }
  return std::nullopt;
}

std::optional<CodeLine> LineMap::FirstCodeLineFrom(int line) const {
  int seen = 0;
  for (const Record& r : records_) {
    if (r.file != 1 || ++seen < line || r.address < 0) continue;
    return CodeLine{seen, static_cast<std::uint32_t>(r.address)};
  }
  return std::nullopt;
}

}  // namespace edumac8
