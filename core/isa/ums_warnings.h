// The warnings of the instruction-system source: what builds but is most likely a mistake.
// They never stop a build.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/isa/instruction_system.h"
#include "core/isa/ums_reader.h"

namespace edumac8 {

// A micro-word that drives the data bus from more than one source (the "错误: " case of the
// data-out text), or the address bus from both PC and MAR.
std::vector<std::string> MicroWordWarnings(std::uint32_t word);

// The warnings of a built system; `headerLines` holds for every group the line of its block,
// 0 when the source has none. Per block, in this order: a routine in which no word asserts
// IREN (a defined group, or one that holds a word that is not empty), an instruction whose
// mnemonic and operand forms an earlier group already has (the assembler uses the last), and
// a change to the protected groups _FATCH_ (00H) and _INT_ (0B8H) from the built-in system
// (a missing block counts, reported at line 1).
std::vector<UmsDiagnostic> SystemWarnings(const InstructionSystem& isa, const MicroProgram& uM,
                                          const std::array<int, kEntries>& headerLines);

}  // namespace edumac8
