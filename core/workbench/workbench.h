// Workbench: the one object that holds the machine, the instruction system, the assembler,
// the box link, the source being debugged and execution control for the lifetime of the
// application. Front ends (the
// workbench window, the command-line tool, tests) create one and reach everything through it.
#pragma once

#include <memory>
#include <string>

#include "core/asm/assembler.h"
#include "core/fpga/board_mode.h"
#include "core/guide/experiment.h"
#include "core/isa/instruction_system.h"
#include "core/machine/box_operations.h"
#include "core/machine/execution_control.h"
#include "core/machine/host.h"
#include "core/machine/machine.h"
#include "core/platform/paths.h"
#include "core/workbench/source_document.h"

namespace edumac8 {

class Workbench {
 public:
  // The host receives the view hooks and questions of execution control. Without a box the
  // default BoxOperations does nothing and the machine stays in simulation.
  explicit Workbench(Host& host, std::unique_ptr<BoxOperations> box = nullptr);

  // Start-up order: the machine resets (with uM still empty), then the defaults load.
  Machine machine;
  InstructionSystem isa;
  std::unique_ptr<BoxOperations> box;
  Assembler assembler;
  // The main assembly source: its path, its flags and its last assembly's line map.
  SourceDocument source;
  ExecutionControl control;
  // The experiment guide's catalogue, read once at start-up.
  ExperimentCatalogue experiments;
  // The FPGA board mode that the board window shows and edits.
  BoardMode board;

  // Data directories beside the program: HomeDir + "HELP/", "JPG/"; the generated VHDL goes
  // to HomeDir + "FPGA/" when that can be written, else to the user's data directory.
  std::string HomeDir;
  std::string HelpDir() const { return HomeDir + "HELP/"; }
  std::string JpgDir() const { return HomeDir + "JPG/"; }
  std::string FpgaDir() const { return FpgaDirFor(HomeDir); }

  // The machine part of the assemble command, after the window has saved the sources:
  // clears the source's flags, assembles its path, resets machine and box, points the views
  // at address 0. Returns the assembly's success; the error is in assembler.
  bool Make();
};

}  // namespace edumac8
