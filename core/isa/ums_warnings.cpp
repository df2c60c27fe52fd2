/*
 * Produces warnings for a built system. MicroWordWarnings checks one micro-word for bus conflicts,
 * reading the error texts that the data-out and address-out descriptions produce. SystemWarnings
 * walks every group and warns about three things: a group that never fetches, an instruction
 * repeated from an earlier group, and a fetch or interrupt group that differs from the built-in
 * system or is missing.
 */
#include "core/isa/ums_warnings.h"

#include "core/isa/default_system.h"
#include "core/isa/micro_texts.h"
#include "core/isa/ums_writer.h"
#include "core/machine/micro_word.h"

namespace edumac8 {
namespace {

constexpr std::string_view kErrorPrefix = "错误: ";

// "错误: ALU直通 寄存器值R? " gives "ALU直通 寄存器值R?".
std::string Conflict(std::string text) {
  // Both callers check for the prefix first, so erasing its length removes exactly that prefix.
  text.erase(0, kErrorPrefix.size());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool SameEntry(const InstrEntry& a, const InstrEntry& b) {
  // Undefined entries count as equal whatever their other fields hold.
  return a.defined == b.defined && (!a.defined || (a.mnemonic == b.mnemonic && a.kind1 == b.kind1 &&
                                                   a.kind2 == b.kind2 && a.comment == b.comment));
}

bool SameWords(const MicroProgram& a, const MicroProgram& b, int group) {
  for (int c = 4 * group; c < 4 * group + 4; ++c)
    if ((a[c] & kWordMask) != (b[c] & kWordMask)) return false;
  return true;
}

}  // namespace

std::vector<std::string> MicroWordWarnings(std::uint32_t word) {
  std::vector<std::string> warnings;
  const std::string dataOut = DataOutText(word);
  if (dataOut.starts_with(kErrorPrefix)) warnings.push_back("数据总线冲突: " + Conflict(dataOut));
  const std::string addressOut = AddressOutText(word);
  if (addressOut.starts_with(kErrorPrefix))
    warnings.push_back("地址总线冲突: " + Conflict(addressOut));
  return warnings;
}

std::vector<UmsDiagnostic> SystemWarnings(const InstructionSystem& isa, const MicroProgram& uM,
                                          const std::array<int, kEntries>& headerLines) {
  std::vector<UmsDiagnostic> warnings;
  static const InstructionSystem kBuiltIn;
  for (int g = 0; g < kEntries; ++g) {
    const InstrEntry& e = isa.InstrTable[g];
    const int line = headerLines[g];
    if (line) {
      bool ends = false, holdsWords = false;
      for (int c = 4 * g; c < 4 * g + 4; ++c) {
        ends = ends || Asserted(uM[c], Signal::IREN);
        holdsWords = holdsWords || !IsEmptyWord(uM[c]);
      }
      // A headed group with neither a defined instruction nor any non-empty word draws no warning.
      if (!ends && (e.defined || holdsWords))
        warnings.push_back({line, 0, "没有含 IREN（取指）的微指令，这条指令永远不会结束"});
    }
    if (e.defined) {
      // Only earlier groups are searched, and the search stops at the first match, so each repeat
      // warns once, at the later header.
      for (int earlier = 0; earlier < g; ++earlier) {
        const InstrEntry& o = isa.InstrTable[earlier];
        if (!o.defined || o.mnemonic != e.mnemonic || o.kind1 != e.kind1 || o.kind2 != e.kind2)
          continue;
        warnings.push_back({line, 0,
                            "与 " + UmsGroupText(o.opcode) + " 重复: \"" + UmsInstructionText(e) +
                                "\"，汇编时只用最后定义的一组"});
        break;
      }
    }
    if (g != kFetchEntry && g != kInterruptEntry) continue;
    // A fetch or interrupt group whose entry and words match the built-in system draws no warning.
    if (SameEntry(e, kBuiltIn.InstrTable[g]) && SameWords(uM, kDefaultMicroProgram, g)) continue;
    const std::string name = g == kFetchEntry ? "_FATCH_" : "_INT_";
    const std::string which = "实验机占用的 " + name + " 组（" + UmsGroupText(4 * g) + "）";
    warnings.push_back({line ? line : 1, 0, (line ? "改动了" : "没有") + which});
  }
  return warnings;
}

}  // namespace edumac8
