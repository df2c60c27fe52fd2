// The instruction-system source (.UMS) read into an instruction system: the 64 entries of the
// instruction-set table and the 256 cells of uM. All or nothing: a source with an error builds
// nothing. The syntax is described in docs/ums.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/isa/instruction_system.h"
#include "core/machine/machine_state.h"

namespace edumac8 {

struct UmsDiagnostic {
  int line = 0;      // from 1; 0 for a failure of the file as a whole
  int column = 0;    // from 1, in characters; 0 for warnings and whole-file failures
  std::string text;  // UTF-8
};

struct UmsBuild {
  // In line order, at most one error per line. Nothing was built when there is one.
  std::vector<UmsDiagnostic> errors;
  // In line order; only for a source without errors.
  std::vector<UmsDiagnostic> warnings;
  // The system as loading its .INS file would give it (derived tables rebuilt, no file name).
  InstructionSystem isa;
  MicroProgram uM{};

  bool ok() const { return errors.empty(); }
};

// `text` is UTF-8 (as the editor holds it); lines end in CR LF, LF or CR.
UmsBuild BuildUms(std::string_view text);

}  // namespace edumac8
