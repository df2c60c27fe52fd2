#include "core/machine/micro_stepper.h"

namespace edumac8 {

void MicroStepper::StepOnTheBox() {
  SyncLiveRecords();  // the box's reply completes the live state
  machine_.InstrFetched = false;
  box_.BoxStep();
  box_.BoxReadState(machine_.state);
  BoxDerive();
  // Bits 7 and 6 tell a conditional jump's outcome, not a fetch.
  if (machine_.state[Field::BoxStatus] & 0x3F) machine_.InstrFetched = true;
  machine_.InstrAddr = machine_.state[Field::PC];
  machine_.SnapshotTo(machine_.CurrentRecord);
  machine_.AppendTrace(machine_.CurrentRecord);
}

void MicroStepper::SyncLiveRecords() {
  if (!liveBehind_) return;
  machine_.RestoreFrom(machine_.CurrentRecord);
  liveBehind_ = false;
}

void MicroStepper::SyncMemoryAfterSteps() {
  SyncLiveRecords();
  if (!box_.Simulation()) box_.BoxReadEM(machine_.EM);
  machine_.CurrentRecord.EM = machine_.EM;
  machine_.SnapshotTo(machine_.history.Newest());
}

void MicroStepper::RaiseInterrupt(bool pulseAtNextStep) {
  machine_.history.Newest().state[Field::STATUS] |= status::IREQ;
  if (box_.Simulation()) {
    machine_.CurrentRecord.state[Field::STATUS] |= status::IREQ;
    machine_.state[Field::STATUS] |= status::IREQ;
  } else if (pulseAtNextStep) {
    box_.IntRequest = true;
  } else {
    box_.BoxIntPulse();
  }
}

void MicroStepper::BoxDerive() {
  MachineState& s = machine_.state;
  const std::uint32_t w = machine_.CurrentMicroWord();
  std::uint8_t a = 0xFF;
  if (Asserted(w, Signal::PCOE)) a = s[Field::PC];
  if (Asserted(w, Signal::MAROE)) a = s[Field::MAR];
  const bool pcinc = Asserted(w, Signal::PCOE);
  machine_.IAckNow = s[Field::STATUS] & status::IACK;
  const bool entering = machine_.IAckNow && !machine_.IAckSeen;
  machine_.IAckSeen = machine_.IAckNow;
  bool loaded = entering;
  // Jump codes 0x08 and 0x0C always load. For the conditional codes the box reports the
  // outcome in bits 7 and 6 of BoxStatus (carry jump and zero jump taken).
  if (Asserted(w, Signal::ELP)) {
    switch (s[Field::IR] & 0x0C) {
      case 0x00:
        loaded = loaded || (s[Field::BoxStatus] & 0x80);
        break;
      case 0x04:
        loaded = loaded || (s[Field::BoxStatus] & 0x40);
        break;
      default:
        loaded = true;
        break;
    }
  }
  if (entering) s[Field::IBUS] = 0xB8;
  if (box_.IntRequest.exchange(false)) box_.BoxIntPulse();
  s[Field::ABUS] = a;
  std::uint8_t st = s[Field::STATUS] & ~(status::PCInc | status::ICOE | status::ELPC);
  if (pcinc) st |= status::PCInc;
  if (!entering) st |= status::ICOE;
  if (!loaded) st |= status::ELPC;
  s[Field::STATUS] = st;
}

}  // namespace edumac8
