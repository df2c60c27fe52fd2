/*
 * Keeps the 50 addresses that the disassembly window's lines show. Rebuild walks forward from an
 * anchor by instruction lengths. Show re-anchors only for a target outside the first ten entries.
 * LineAddress maps a window line to its address, re-anchoring when the line lies outside the
 * cached run.
 */
#include "gui/ui/disassembly_cache.h"

namespace edumac8 {

void DisassemblyAddressCache::Rebuild(std::uint8_t n, const ProgramMemory& em,
                                      const LengthTable& lengths) {
  entries_[0] = n;
  for (int i = 1; i < kEntries; ++i) {
    const int previous = entries_[i - 1];
    // The length is looked up by the opcode byte at the previous address, and addresses wrap at
    // 256. For example, 0xFE followed by a 3-byte instruction gives 0x01.
    entries_[i] = (previous + lengths[em[previous]]) % 256;
  }
  empty_ = false;
}

bool DisassemblyAddressCache::Show(std::uint8_t n, const ProgramMemory& em,
                                   const LengthTable& lengths) {
  if (!empty_) {
    for (int i = 0; i < kStillEntries; ++i)
      if (entries_[i] == n) return false;
  }
  Rebuild(n, em, lengths);
  return true;
}

int DisassemblyAddressCache::LineAddress(int line, const ProgramMemory& em,
                                         const LengthTable& lengths, int* scrollTo) {
  const int a = (line < 1 ? 1 : line) - 1;
  if (empty_) Rebuild(static_cast<std::uint8_t>(a), em, lengths);
  if (a - Anchor() > kEntries - 1) {
    Rebuild(static_cast<std::uint8_t>(Last()), em, lengths);
    if (scrollTo) *scrollTo = Anchor();
  } else if (a < Anchor()) {
    Rebuild(static_cast<std::uint8_t>(a), em, lengths);
    if (scrollTo) *scrollTo = Anchor();
  }
  const int offset = a - Anchor();
  // After re-anchoring, the line may still fall outside the entries. For example, Last = 80 and a
  // = 69 gives offset -11, and the line shows 255.
  if (offset < 0) return 255;
  if (offset > kEntries - 1) return kBlank;
  return entries_[offset];
}

}  // namespace edumac8
