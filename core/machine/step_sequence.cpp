#include "core/machine/step_sequence.h"

#include <algorithm>

namespace edumac8 {

StepSequence::StepSequence(MicroStepper& stepper, StopRules rules)
    : stepper_(stepper), rules_(std::move(rules)) {
  // Sorted, so that each step costs one comparison however many requests were given.
  std::sort(rules_.interruptsAfter.begin(), rules_.interruptsAfter.end());
  RaiseDueInterrupts();
}

void StepSequence::RaiseDueInterrupts() {
  bool due = false;
  for (; nextInterrupt_ < rules_.interruptsAfter.size() &&
         rules_.interruptsAfter[nextInterrupt_] == steps_;
       ++nextInterrupt_)
    due = true;
  if (due) stepper_.RaiseInterrupt(false);
}

}  // namespace edumac8
