// The box operations that execution control uses in box mode, and the choice between the box
// and the own engine. The default does nothing, never fails and stays in simulation, which is
// what a workbench without a box link sees.
#pragma once

#include <atomic>

#include "core/machine/machine_state.h"

namespace edumac8 {

class BoxOperations {
 public:
  virtual ~BoxOperations() = default;

  virtual void BoxStep() {}
  // Copies the box's 32-byte state reply over bytes 0-31 of `state`.
  virtual void BoxReadState(MachineState& /*state*/) {}
  virtual void BoxReadEM(ProgramMemory& /*em*/) {}
  // In simulation this only clears IntRequest.
  virtual void BoxReset() { IntRequest = false; }
  virtual void BoxIntPulse() {}
  // After a successful assembly: micro-program and program to the box, then a box reset.
  virtual void BoxDownload(const MicroProgram& /*uM*/, const ProgramMemory& /*em*/) {}
  virtual bool LinkFailed() const { return false; }

  // Simulation: the own engine executes; false while a box set for the whole-machine
  // experiment does. Safe to read from the run worker.
  bool Simulation() const { return simulation_.load(std::memory_order_relaxed); }

  // An interrupt pulse is owed to the box; the run worker sends it after its next state read.
  std::atomic<bool> IntRequest{false};

 protected:
  // Only the box link decides who executes.
  void SetSimulation(bool simulation) { simulation_.store(simulation); }

 private:
  std::atomic<bool> simulation_{true};
};

}  // namespace edumac8
