// MicroStepper: one micro-step of the model machine, executed by the own engine or by the box
// (DoMicroStep), and what the stepping commands do around it: the box's memory read back, the
// interrupt request. It holds no state of its own beyond the machine it steps, so any number
// of machines can be stepped in parallel threads, each by its own stepper.
//
// In simulation a step may leave the live records (MachineState, EM) behind CurrentRecord
// until SyncLiveRecords: the run worker saves two copies per step that way while nobody else
// looks at the machine.
#pragma once

#include "core/machine/box_operations.h"
#include "core/machine/machine.h"

namespace edumac8 {

class MicroStepper {
 public:
  MicroStepper(Machine& machine, BoxOperations& box) : machine_(machine), box_(box) {}

  Machine& machine() const { return machine_; }
  bool Simulation() const { return box_.Simulation(); }
  bool LinkFailed() const { return box_.LinkFailed(); }

  // The dispatcher: one micro-step appended to the history, the live records up to date.
  void DoMicroStep() {
    StepLeavingLiveBehind();
    SyncLiveRecords();
  }
  // The same step; in simulation the live records stay behind until SyncLiveRecords. Inline:
  // the run worker's loop calls it for every micro-step.
  void StepLeavingLiveBehind() {
    if (!box_.Simulation()) return StepOnTheBox();
    machine_.StepCurrentRecord();
    liveBehind_ = true;
  }
  void SyncLiveRecords();
  // After stepping: the box's memory into EM (in box mode), EM into CurrentRecord and the
  // newest record.
  void SyncMemoryAfterSteps();
  // The interrupt request as the interrupt command raises it: IREQ in the newest record, and
  // in simulation in CurrentRecord and the live state (the next fetch enters the routine); on
  // the box a pulse, at once or, with `pulseAtNextStep`, after the next step's state read.
  void RaiseInterrupt(bool pulseAtNextStep);

  // Box mode: completes the fields the box's state reply does not deliver.
  void BoxDerive();

 private:
  void StepOnTheBox();

  Machine& machine_;
  BoxOperations& box_;
  bool liveBehind_ = false;
};

}  // namespace edumac8
