// The instruction-system file (.INS): signature, 64 entry records, the 256 uM cells.
#pragma once

#include <optional>
#include <string>

#include "core/isa/instruction_system.h"
#include "core/machine/machine_state.h"
#include "core/platform/error.h"

namespace edumac8 {

// The file's bytes for the given system.
std::string EncodeInsFile(const InstructionSystem& isa, const MicroProgram& uM);

// Writes atomically. Returns the write error on failure. Either way the name is remembered;
// UMModified is cleared only when the file was written.
std::optional<Error> SaveInsFile(const std::string& path, InstructionSystem& isa,
                                 const MicroProgram& uM);

// Reads a file into the system, all or nothing: the system and uM are replaced only when the
// whole file was read and every record holds. A file that cannot be read whole or is cut
// short is a Read error; a foreign signature, a defined byte other than 0 or 1, an operand
// kind above 5, or a control character (below 20H, or 7FH) in a mnemonic or a comment is a
// Format error. Returns the error, or nothing.
std::optional<Error> LoadInsFile(const std::string& path, InstructionSystem& isa, MicroProgram& uM);

extern const char kInsSignature[34];

}  // namespace edumac8
