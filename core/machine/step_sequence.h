// StepSequence: the one stepping loop. Each Step() executes a micro-step and then applies the
// rules that end a sequence, always in the same order: a failed link, the interrupt requests
// due after this step, the fetch of an instruction, a breakpoint, the step limit. The step
// and run commands of the window, the run worker and the command-line tool all step through
// it; a caller that wants more between two steps (a checkpoint, a look at the clock, a view's
// refresh) does it between two calls.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/machine/breakpoints.h"
#include "core/machine/micro_stepper.h"

namespace edumac8 {

struct StopRules {
  // Micro-steps at most.
  std::uint64_t maxSteps = std::numeric_limits<std::uint64_t>::max();
  // Stop after the micro-step that fetches an instruction (the step command).
  bool stopAtFetch = false;
  // Stop after the micro-step that fetches the instruction at one of these addresses. Read
  // at every fetch, so it may change between two steps.
  const BreakpointSet* breakpoints = nullptr;
  // Raise the interrupt request right after these micro-steps, counted from the start of
  // the sequence (0: before the first), as the interrupt command does between two steps.
  std::vector<std::uint64_t> interruptsAfter;
};

enum class StopReason { LinkFailed, Fetched, Breakpoint, StepLimit };

class StepSequence {
 public:
  // Raises the interrupt requests due after step 0 at once.
  StepSequence(MicroStepper& stepper, StopRules rules);

  // One micro-step (in simulation the live records stay behind until the stepper's
  // SyncLiveRecords), then the rules: why the sequence ends here, or nothing. Inline: the run
  // worker's loop calls it for every micro-step.
  std::optional<StopReason> Step() {
    stepper_.StepLeavingLiveBehind();
    ++steps_;
    if (stepper_.LinkFailed()) return StopReason::LinkFailed;
    if (nextInterrupt_ < rules_.interruptsAfter.size()) RaiseDueInterrupts();
    const Machine& m = stepper_.machine();
    if (rules_.stopAtFetch && m.InstrFetched) return StopReason::Fetched;
    if (rules_.breakpoints && m.InstrFetched && (*rules_.breakpoints)[m.InstrAddr & 0xFF])
      return StopReason::Breakpoint;
    if (steps_ >= rules_.maxSteps) return StopReason::StepLimit;
    return std::nullopt;
  }
  // Micro-steps executed so far.
  std::uint64_t Steps() const { return steps_; }
  MicroStepper& Stepper() const { return stepper_; }

 private:
  void RaiseDueInterrupts();

  MicroStepper& stepper_;
  StopRules rules_;
  std::uint64_t steps_ = 0;
  std::size_t nextInterrupt_ = 0;
};

}  // namespace edumac8
