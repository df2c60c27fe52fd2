// The one stepping loop's rules and their order: what ends a sequence when several rules
// hold after the same micro-step, and when the interrupt requests are raised.
#include "core/machine/step_sequence.h"

#include <gtest/gtest.h>

#include "support/machine_fixture.h"

namespace edumac8 {
namespace {

// ADD A,R0 at 00 (fetch, then RRD->W, add, fetch of 01); NOP at 01.
constexpr std::initializer_list<std::uint8_t> kProgram = {0x10, 0xE0, 0xE0, 0xE0};

// Builds a set that holds a single breakpoint address.
BreakpointSet At(int address) {
  BreakpointSet set;
  set.set(address);
  return set;
}

// The first five members set up the stop rules. The last three are the outcome that is expected.
struct Case {
  const char* name;
  std::uint64_t maxSteps;
  bool stopAtFetch;
  int breakpoint;  // -1: none
  std::vector<std::uint64_t> interruptsAfter;
  StopReason reason;
  std::uint64_t steps;
  std::uint8_t uPC;  // after the last step
};

// Several rows make two rules hold after the same micro-step. With limit 4 and a breakpoint at 01,
// step 4 stops with Breakpoint. With a breakpoint at 00, step 1 both fetches and hits it, and
// Fetched wins. A request listed twice after step 3 still leads to one entry, at the fetch of step
// 4 (uPC 0xB8). A request after the last step is raised but never entered, so uPC stays at 0xE0.
TEST(StepSequence, RulesInTheirOrder) {
  const Case cases[] = {
      {"limit", 3, false, -1, {}, StopReason::StepLimit, 3, 0x12},
      {"fetch", 4, true, -1, {}, StopReason::Fetched, 1, 0x10},
      {"breakpoint", 100, false, 0x01, {}, StopReason::Breakpoint, 4, 0xE0},
      {"a breakpoint before the limit of the same step",
       4,
       false,
       0x01,
       {},
       StopReason::Breakpoint,
       4,
       0xE0},
      {"a fetch before a breakpoint", 100, true, 0x00, {}, StopReason::Fetched, 1, 0x10},
      {"an interrupt before the first step", 1, false, -1, {0}, StopReason::StepLimit, 1, 0xB8},
      {"an interrupt after step 3, the fetch of step 4 enters",
       4,
       false,
       -1,
       {3, 3},
       StopReason::StepLimit,
       4,
       0xB8},
      {"an interrupt after the last step", 4, false, -1, {4}, StopReason::StepLimit, 4, 0xE0},
  };
  // Each case gets a fresh machine, so no history or status carries over from one row to the next.
  for (const Case& c : cases) {
    test::DefaultMachine d;
    d.Load(kProgram);
    BoxOperations box;
    MicroStepper stepper(d.m, box);
    const BreakpointSet breakpoints = c.breakpoint >= 0 ? At(c.breakpoint) : BreakpointSet();
    StopRules rules;
    rules.maxSteps = c.maxSteps;
    rules.stopAtFetch = c.stopAtFetch;
    rules.breakpoints = &breakpoints;
    rules.interruptsAfter = c.interruptsAfter;
    StepSequence sequence(stepper, rules);
    std::optional<StopReason> stop;
    while (!stop) stop = sequence.Step();
    stepper.SyncLiveRecords();
    EXPECT_EQ(stop, c.reason) << c.name;
    EXPECT_EQ(sequence.Steps(), c.steps) << c.name;
    EXPECT_EQ(d[Field::uPC], c.uPC) << c.name;
    // The history holds the starting record plus one record per step of the sequence.
    EXPECT_EQ(d.m.history.Count(), static_cast<int>(c.steps) + 1) << c.name;
    // Any listed request leaves IREQ set, including one raised after the final step.
    const bool requested = d[Field::STATUS] & status::IREQ;
    EXPECT_EQ(requested, !c.interruptsAfter.empty()) << c.name;
  }
}

// A box whose link fails at its first step.
class FailingBox : public BoxOperations {
 public:
  // Outside simulation, the first BoxStep marks the link as failed.
  FailingBox() { SetSimulation(false); }
  void BoxStep() override { failed = true; }
  void BoxIntPulse() override { ++pulses; }
  bool LinkFailed() const override { return failed; }
  bool failed = false;
  int pulses = 0;
};

TEST(StepSequence, AFailedLinkEndsTheSequenceBeforeItsInterrupts) {
  test::DefaultMachine d;
  FailingBox box;
  MicroStepper stepper(d.m, box);
  StopRules rules;
  // A request is due after step 1. The failed link ends that step first, so no pulse is ever sent.
  rules.interruptsAfter = {1};
  StepSequence sequence(stepper, rules);
  EXPECT_EQ(sequence.Step(), StopReason::LinkFailed);
  EXPECT_EQ(box.pulses, 0);
}

}  // namespace
}  // namespace edumac8
