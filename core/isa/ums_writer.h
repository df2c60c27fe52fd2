// An instruction system written as its source (.UMS), the reverse of BuildUms: a block per
// group that is defined or holds a cell other than the empty cell 0x00FFFFFF, its words up to
// the last such cell, by their signal names. The syntax is described in docs/ums.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/isa/instruction_system.h"
#include "core/machine/machine_state.h"

namespace edumac8 {

// A byte as the assembler writes numbers in hex: "10H", "0B8H", "00H".
std::string UmsByteText(std::uint8_t value);
// A group by its first op-code.
inline std::string UmsGroupText(int opcode) {
  return UmsByteText(static_cast<std::uint8_t>(opcode));
}

// An instruction as the source writes it: "ADD A, R?", "JZ MM", "NOP", "FOO , R?" (UTF-8).
std::string UmsInstructionText(const InstrEntry& e);

// The source text (UTF-8, lines ended by LF).
std::string WriteUms(const InstructionSystem& isa, const MicroProgram& uM);

// The source of a system together with the reason it does not build back to the same .INS
// bytes, if it does not. Only a system loaded from a foreign .INS file can fail: a mnemonic
// the instruction-set window would refuse (lower case, a reserved word, ...) or a comment
// that is not GB2312 text.
struct UmsSource {
  std::string text;
  std::optional<std::string> problem;  // UTF-8
};
UmsSource UmsSourceOf(const InstructionSystem& isa, const MicroProgram& uM);

}  // namespace edumac8
