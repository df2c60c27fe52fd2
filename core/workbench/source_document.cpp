/*
 * Tracks whether the source was assembled and keeps the line map of the last assembly, answering
 * address-to-line and code-line lookups only while that assembly succeeded.
 */
#include "core/workbench/source_document.h"

namespace edumac8 {

void SourceDocument::AssemblyStarted() {
  modified_ = false;
  stepped_ = false;
  assembled_ = false;
}

void SourceDocument::Assembled(bool ok, const LineMap& lines) {
  assembled_ = ok;
  lines_ = lines;
}

std::optional<SourceLine> SourceDocument::AddressToLine(std::uint32_t address) const {
  if (!assembled_) return std::nullopt;
  return lines_.AddressToLine(address);
}

// Unlike the other two lookups, this one answers from the stored map whatever the last assembly's
// outcome.
std::optional<std::uint32_t> SourceDocument::LineToAddress(int line) const {
  return lines_.LineToAddress(line);
}

std::optional<CodeLine> SourceDocument::FirstCodeLineFrom(int line) const {
  if (!assembled_) return std::nullopt;
  return lines_.FirstCodeLineFrom(line);
}

}  // namespace edumac8
