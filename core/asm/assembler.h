// The assembler: source text (GB2312) into EM, with the listing, the program image and the
// line map that ties program addresses to source lines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/asm/line_map.h"
#include "core/isa/instruction_system.h"
#include "core/machine/box_operations.h"
#include "core/machine/machine_state.h"

namespace edumac8 {

class AssemblerTables;  // the fixed-size work tables, allocated once

class Assembler {
 public:
  Assembler(const InstructionSystem& isa, const MicroProgram& uM, ProgramMemory& em,
            BoxOperations& box);
  ~Assembler();

  // Assembles the file into EM, which starts all zeros once the source has been read, and,
  // on success, writes the .BIN beside the source and downloads to the box; the listing
  // (.LST) is written whenever pass 1 succeeds. A listing or image that cannot be written, or
  // that would replace the source itself, fails the assembly with "写文件错误：" and its path.
  // A path without an extension gets ".ASM". Returns AssembledOK. An empty path only
  // downloads.
  bool AssembleSource(const std::string& path);

  // The failed assembly's text, exactly as the workbench shows it ("行: 3, 错误 353: ..."),
  // and the line to put the caret on (0 when none).
  const std::string& ErrorText() const;
  int ErrorLine() const;
  // The number of bytes the last assembly placed in EM.
  int ProgramBytes() const;

  // Whether the last assembly succeeded, and the line map it left (also after a failure, as
  // far as pass 1 came; empty when no source was named).
  bool AssembledOK() const;
  const LineMap& Lines() const;
  // The address of a label of the last successful assembly (any letter case), if it has one.
  std::optional<std::uint16_t> LabelValue(const std::string& name) const;

 private:
  std::unique_ptr<AssemblerTables> tables_;
};

}  // namespace edumac8
