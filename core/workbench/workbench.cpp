/*
 * Builds the workbench with a do-nothing box when none is given, and assembles on demand: the
 * source document brackets the assembler's run, then machine and box reset and the views return to
 * address 0.
 */
#include "core/workbench/workbench.h"

#include "core/platform/paths.h"

namespace edumac8 {

Workbench::Workbench(Host& host, std::unique_ptr<BoxOperations> boxOperations)
    : box(boxOperations ? std::move(boxOperations) : std::make_unique<BoxOperations>()),
      assembler(isa, machine.uM, machine.EM, *box),
      control(machine, host, *box, source),
      HomeDir(HomeDirOf(ProgramPath())) {
  isa.LoadDefaults(machine.uM);
}

bool Workbench::Make() {
  if (control.Running()) return false;
  source.AssemblyStarted();
  const bool ok = assembler.AssembleSource(source.Path());
  source.Assembled(ok, assembler.Lines());
  // The snapshot comes before ResetMachine, so it records the state the machine had before this
  // assembly.
  machine.SnapshotTo(machine.CurrentRecord);
  machine.ResetMachine();
  box->BoxReset();
  machine.InstrAddr = 0;
  control.ShowResetViews();
  return ok;
}

}  // namespace edumac8
