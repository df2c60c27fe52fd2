/*
 * Keeps names in a 1024-slot table probed linearly from a hash, and keeps forward references in
 * fix-up records taken from a free list. Lookup returns a name's slot, or the free slot where it
 * would go. AddReference pushes a site onto an undefined name's chain, whose head is held in
 * value. Define writes the value into every waiting site and returns the chain to the free list.
 * Clear threads all records onto that list; before Clear runs, only record 0 is free.
 */
#include "core/asm/symbol_table.h"

#include <algorithm>

#include "core/asm/assemble_error.h"

namespace edumac8 {

std::string SymbolTable::Padded(const std::string& name) {
  std::string padded = name.substr(0, 32);
  padded.resize(32, ' ');
  return padded;
}

std::uint16_t SymbolTable::Hash(const std::string& name) {
  // Names arrive with their significant characters; a one-letter name carries its blank.
  // 16-bit arithmetic, computed unsigned so that the products wrap instead of overflowing.
  std::uint32_t h = 13;
  // For the name "A ": 13 + 65·13·65 gives 54938, and the blank then gives 54938 + 32·54938·32·2,
  // which masks to 42650, so the slot is 42650 & 1023 = 666.
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::uint32_t c = static_cast<unsigned char>(name[i]);
    h = (h + c * h * c * static_cast<std::uint32_t>(i + 1)) & 0xFFFF;
  }
  return static_cast<std::uint16_t>(h);
}

void SymbolTable::Clear() {
  for (Symbol& s : slots_) s = Symbol{};
  for (int i = 0; i < kFixups; ++i)
    fixups_[i] = {0, static_cast<std::uint16_t>(i + 1 < kFixups ? i + 1 : kNoFixup)};
  freeList_ = 0;
}

int SymbolTable::Lookup(const std::string& name) const {
  const std::string key = Padded(name);
  int slot = Hash(name) & (kSymbolSlots - 1);
  // The table size is a power of two, so the mask wraps the probe around. Probing stops at the
  // name's slot or at the first empty slot. A full circle with neither raises the error.
  for (int visited = 0; visited < kSymbolSlots; ++visited) {
    const Symbol& s = slots_[slot];
    if (s.name.empty() || s.name == key) return slot;
    slot = (slot + 1) & (kSymbolSlots - 1);
  }
  throw EAssembleException(348);
}

void SymbolTable::AddReference(int slot, const std::string& name, std::uint16_t site) {
  Symbol& s = slots_[slot];
  // A first reference creates the entry as undefined, with an empty chain.
  if (s.name.empty()) s = Symbol{Padded(name), false, kNoFixup, SymReferenced};
  if (freeList_ == kNoFixup) throw EAssembleException(348);
  const std::uint16_t record = freeList_;
  freeList_ = fixups_[record].next;
  // The new record points at the old head, so the chain lists sites newest first.
  fixups_[record] = {site, s.value};
  s.value = record;
}

void SymbolTable::Define(int slot, const std::string& name, std::uint16_t value, SymbolKind kind,
                         ProgramMemory& em) {
  Symbol& s = slots_[slot];
  if (!s.name.empty()) {
    // Only the value's low byte is written, at the byte picked by the site's low byte; for example
    // site 0x0107 with value 0x0240 stores 0x40 at 0x07.
    for (std::uint16_t r = s.value; r != kNoFixup; r = fixups_[r].next)
      em[fixups_[r].site & 0xFF] = static_cast<std::uint8_t>(value);
    FreeChain(s.value);
  }
  s = Symbol{Padded(name), true, value, kind};
}

std::vector<std::uint16_t> SymbolTable::ReferenceSites(int slot) const {
  std::vector<std::uint16_t> sites;
  if (slots_[slot].defined) return sites;
  for (std::uint16_t r = slots_[slot].value; r != kNoFixup; r = fixups_[r].next)
    sites.push_back(fixups_[r].site);
  return sites;
}

std::vector<int> SymbolTable::SortedSlots() const {
  std::vector<int> used;
  for (int i = 0; i < kSymbolSlots; ++i)
    if (!slots_[i].name.empty()) used.push_back(i);
  std::sort(used.begin(), used.end(),
            [&](int a, int b) { return slots_[a].name < slots_[b].name; });
  return used;
}

void SymbolTable::FreeChain(std::uint16_t head) {
  while (head != kNoFixup) {
    const std::uint16_t next = fixups_[head].next;
    fixups_[head].next = freeList_;
    freeList_ = head;
    head = next;
  }
}

void SymbolTable::FreeAllChains() {
  for (Symbol& s : slots_) {
    // Resetting value to kNoFixup keeps a later Define from walking records that are already free.
    if (s.name.empty() || s.defined) continue;
    FreeChain(s.value);
    s.value = kNoFixup;
  }
}

}  // namespace edumac8
