/*
 * Tests the commands of ExecutionControl (Step, Trace, GotoPC, CheckDebug, Interrupt, Reset, and
 * Run with Pause and FinishRun) on a default machine. The test host records each call to the views
 * as text, so the tests can check the order of those calls. Other tests check the 256-record
 * history, the questions CheckDebug asks before it lets debugging start, and the fields a box in
 * non-simulation mode adds to the state it reports. The run tests use WaitBetweenSteps, so the
 * worker thread never changes the machine while the test reads it.
 */
#include "core/machine/execution_control.h"

#include <gtest/gtest.h>

#include "support/machine_fixture.h"
#include "support/recording_host.h"
#include "support/run_wait.h"

namespace edumac8 {
namespace {

using test::DefaultMachine;
using test::RecordingHost;
using test::WaitBetweenSteps;

// The members are built in the order they are declared, so the machine, host, box and source all
// exist before `control` takes references to them.
struct ControlFixture : ::testing::Test {
  DefaultMachine d;
  RecordingHost host;
  BoxOperations box;
  SourceDocument source = test::AssembledSource();
  ExecutionControl control{d.m, host, box, source};
  // The history holds the reset record plus one record per micro-step, so this counts micro-steps
  // since reset until the ring fills at 256.
  int Steps() const { return d.m.history.Count() - 1; }
};

TEST_F(ControlFixture, StepExecutesOneInstruction) {
  // The first Step ends after one micro-step, at the fetch word. The second Step runs the three
  // micro-steps of ADD, which makes a total of 4.
  d.Load({0x10, 0xE0});  // ADD A,R0; NOP
  control.Step();
  EXPECT_EQ(Steps(), 1) << "the fetch word at micro-address 0 ends the first step";
  control.Step();
  EXPECT_EQ(Steps(), 4) << "ADD A,R? is RRD->W, add, fetch";
  EXPECT_TRUE(source.Stepped());
}

TEST_F(ControlFixture, StepStopsAfterFourMicroStepsWithoutAFetch) {
  // With every micro-word empty, no step ever fetches an instruction, so Step ends at its limit of
  // four micro-steps.
  d.m.uM.fill(kEmptyCell);
  d.m.ResetMachine();
  control.Step();
  EXPECT_EQ(Steps(), 4);
  EXPECT_FALSE(d.m.InstrFetched);
}

// There are 301 states in all: the reset state and one after each of 300 micro-steps. The ring
// keeps the newest 256, so it runs from after[300 - 255] = after[45] to after[300].
TEST_F(ControlFixture, HistoryKeepsTheLast256Records) {
  d.Load({0x7C, 0x01, 0x1C, 0x01, 0xAC, 0x02});  // MOV A,#1; loop: ADD A,#1; JMP loop
  std::vector<MachineState> after;               // after[k] = state after micro-step k
  after.push_back(d.m.state);
  for (int k = 1; k <= 300; ++k) {
    control.Stepper().DoMicroStep();
    after.push_back(d.m.state);
  }
  ASSERT_EQ(d.m.history.Count(), 256);
  EXPECT_EQ(d.m.history[0].state, after[45]);
  EXPECT_EQ(d.m.history[255].state, after[300]);
}

TEST_F(ControlFixture, GotoPcPointsTheViewsAtTheSourceLine) {
  source = test::AssembledSource(true, test::CodeAtLines({{7, 0x04}}));
  source.SetPath("/tmp/P.ASM");
  control.GotoPC(0x04, SourceMark::ProgramCounter);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"CommandsChanged", "ShowAddress 4",
                                                  "ShowSourceLine /tmp/P.ASM:7 program counter",
                                                  "ShowAddress 4"}));
}

TEST_F(ControlFixture, GotoPcWithoutALineShowsTheAddressTwiceUnlessZero) {
  // The source has no line for 0x09, so the address is shown twice. At address 0 the second call
  // is left out.
  control.GotoPC(0x09, SourceMark::ProgramCounter);
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"CommandsChanged", "ShowAddress 9", "ShowAddress 9"}));
  host.calls.clear();
  control.GotoPC(0, SourceMark::ProgramCounter);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"CommandsChanged", "ShowAddress 0"}));
}

TEST_F(ControlFixture, TraceShowsTheStepInOrder) {
  // A Trace on a fresh machine is one micro-step. Its transfer is announced first, and the memory
  // view is refreshed before the step is shown.
  control.Trace();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"StepAhead", "MemoryChanged", "StepShown",
                                                  "CommandsChanged", "ShowAddress 0"}));
}

TEST_F(ControlFixture, StepShowsEachMicroStepAndTheMemoryWithTheLast) {
  d.Load({0x10, 0xE0});  // ADD A,R0; NOP
  control.Step();        // the first fetch
  host.calls.clear();
  control.Step();  // RRD->W, add, fetch
  // Each of the three micro-steps has its own StepAhead/StepShown pair, and only the last one
  // refreshes memory. It ends at address 1, which has no source line, so that address is shown
  // twice.
  EXPECT_EQ(host.calls, (std::vector<std::string>{
                            "StepAhead", "StepShown", "CommandsChanged", "ShowAddress 0",  //
                            "StepAhead", "StepShown", "CommandsChanged", "ShowAddress 0",  //
                            "StepAhead", "MemoryChanged", "StepShown", "CommandsChanged",  //
                            "ShowAddress 1", "ShowAddress 1"}));
}

TEST_F(ControlFixture, CheckDebugWithoutSourceNeitherAsksNorAssembles) {
  // The source was never assembled and has no path. CheckDebug then allows debugging even though
  // the source is marked modified and stepped.
  source = test::AssembledSource(false);
  source.MarkModified();
  source.MarkStepped();
  EXPECT_TRUE(control.CheckDebug());
  EXPECT_EQ(host.asked, 0);
  EXPECT_EQ(host.makes, 0);
}

TEST_F(ControlFixture, CheckDebugAssemblesAnEditWithoutAskingWhenNotStepped) {
  source.SetPath("/tmp/P.ASM");
  source.MarkModified();
  // The fake make turns the source into a successful assembly, so CheckDebug can go on afterwards.
  host.onMake = [&] {
    source.AssemblyStarted();
    source.Assembled(true, {});
  };
  EXPECT_TRUE(control.CheckDebug());
  EXPECT_EQ(host.asked, 0);
  EXPECT_EQ(host.makes, 1);
}

// A modified source that has been stepped makes CheckDebug ask once. Yes assembles and allows. No
// allows without assembling and clears the modified mark. Cancel refuses and keeps the edit
// marked.
TEST_F(ControlFixture, CheckDebugAnswers) {
  struct Case {
    Answer answer;
    int makes;
    bool allowed;
    bool stillModified;
  };
  for (const Case& c : {Case{Answer::Yes, 1, true, false}, Case{Answer::No, 0, true, false},
                        Case{Answer::Cancel, 0, false, true}}) {
    // Each case builds its own host, source and control, so the counts of questions and makes
    // start at zero.
    RecordingHost h;
    h.answer = c.answer;
    SourceDocument s = test::AssembledSource();
    ExecutionControl ec(d.m, h, box, s);
    s.SetPath("/tmp/P.ASM");
    s.MarkModified();
    s.MarkStepped();
    h.onMake = [&] {
      s.AssemblyStarted();
      s.Assembled(true, {});
    };
    EXPECT_EQ(ec.CheckDebug(), c.allowed);
    EXPECT_EQ(h.asked, 1);
    EXPECT_EQ(h.makes, c.makes);
    EXPECT_EQ(s.Modified(), c.stillModified);
  }
}

TEST_F(ControlFixture, NeverAssembledSourceAssemblesWithoutAsking) {
  // A path with no assembly yet makes CheckDebug assemble without asking. This host has no onMake,
  // so the assembly fails and debugging is refused.
  source = test::AssembledSource(false);
  source.SetPath("/tmp/P.ASM");
  source.MarkStepped();
  source.MarkModified();
  EXPECT_FALSE(control.CheckDebug()) << "the fake assembly still fails";
  EXPECT_EQ(host.asked, 0);
  EXPECT_EQ(host.makes, 1);
}

TEST_F(ControlFixture, InterruptWhileStoppedReachesRecordAndNextStep) {
  d.Load({0xE0, 0xE0});
  // When the machine is stopped, the request goes into both the newest history record and the
  // current record. The next micro-step therefore enters the interrupt at micro-address 0xB8.
  control.Interrupt();
  EXPECT_TRUE(d.m.history.Newest().state[Field::STATUS] & status::IREQ);
  EXPECT_TRUE(d.m.CurrentRecord.state[Field::STATUS] & status::IREQ);
  control.Stepper().DoMicroStep();
  EXPECT_EQ(d[Field::uPC], 0xB8);
}

TEST_F(ControlFixture, ResetStartsTheHistoryAgain) {
  // 300 micro-steps is more than the ring holds, so the step counter and the history count differ
  // before the reset.
  for (int i = 0; i < 300; ++i) control.Stepper().DoMicroStep();
  EXPECT_EQ(d.m.MicroStepsSinceReset(), 300u) << "also the steps the history has dropped";
  control.Reset();
  EXPECT_EQ(d.m.history.Count(), 1);
  EXPECT_EQ(d.m.MicroStepsSinceReset(), 0u);
  EXPECT_EQ(d.m.InstrAddr, 0u);
  EXPECT_EQ(host.calls.front(), "MachineReset");
  EXPECT_TRUE(source.Stepped());
}

// Every record of the history must be one engine step from the record before it.
void ExpectConsistentHistory(const Machine& m) {
  // The replay starts from the same micro-program. It steps each recorded state once and must
  // reach exactly the record that follows it.
  Machine replay;
  replay.uM = m.uM;
  for (int i = 1; i < m.history.Count(); ++i) {
    replay.CurrentRecord = m.history[i - 1];
    replay.MicroStep();
    ASSERT_EQ(replay.CurrentRecord, m.history[i]) << "record " << i;
  }
}

TEST_F(ControlFixture, PauseEndsARunWithEveryStepRecorded) {
  // The loop adds 1 to A forever. Waiting until A passes 0x80 makes sure the run has gone on well
  // past the point where the history was first full.
  d.Load({0x7C, 0x01, 0x1C, 0x01, 0xAC, 0x02});
  control.Run();
  EXPECT_TRUE(control.Running());
  ASSERT_TRUE(WaitBetweenSteps(control, [&] { return d.m.history.Count() == 256; }));
  ASSERT_TRUE(WaitBetweenSteps(control, [&] { return d[Field::A] > 0x80; })) << "still running";
  control.Pause();
  host.WaitRunEnded();
  EXPECT_FALSE(control.Running());
  // FinishRun is called only after the host reports that the run has ended. Then the epilogue runs
  // on the test's thread.
  control.FinishRun();
  EXPECT_EQ(d.m.CurrentRecord, d.m.history.Newest()) << "the step in progress was recorded";
  ExpectConsistentHistory(d.m);
  EXPECT_EQ(host.calls.back(), "ShowAddress " + std::to_string(d.m.InstrAddr));
}

TEST_F(ControlFixture, RunEpilogueRefreshesTheViewsInOrder) {
  d.Load({0xAC, 0x00});  // JMP 00 forever
  control.Run();
  ASSERT_TRUE(WaitBetweenSteps(control, [&] { return d.m.history.Count() > 10; }));
  control.Pause();
  host.WaitRunEnded();
  // Clearing the recorded calls leaves only the ones the epilogue makes.
  host.calls.clear();
  control.FinishRun();
  // The step as the views show it after a command, the transfer the next step makes, then
  // GotoPC as after every step; a row selected for it may animate the diagram again.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"MemoryChanged", "StepShown animate", "StepAhead",
                                                  "CommandsChanged",
                                                  "ShowAddress " + std::to_string(d.m.InstrAddr)}));
}

TEST_F(ControlFixture, InterruptDuringARunIsNotLost) {
  // The request is raised while the worker is running. The wait until IACK appears checks that the
  // worker carried the request into a later step.
  d.Load({0xAC, 0x00});  // JMP 00 forever; the routine at E0 is NOP NOP ...
  control.Run();
  ASSERT_TRUE(WaitBetweenSteps(control, [&] { return d.m.history.Count() > 100; }));
  control.Interrupt();
  ASSERT_TRUE(WaitBetweenSteps(control, [&] {
    return d.m.CurrentRecord.state[Field::STATUS] & status::IACK;
  })) << "the request was lost";
  control.Pause();
  host.WaitRunEnded();
  control.FinishRun();
  EXPECT_TRUE(d[Field::STATUS] & status::IACK) << "the request was taken";
  // The loop sits at address 00, so the saved address matches 0 once bit 0 is ignored.
  EXPECT_EQ(d[Field::ST] & 0xFE, 0x00) << "the interrupted loop's address was saved";
}

// A box set for the whole-machine experiment that reports a fixed state reply.
class ScriptedBox : public BoxOperations {
 public:
  // Outside simulation, each micro-step takes its state from BoxReadState instead of computing it.
  // The number of interrupt pulses sent to the box is counted.
  ScriptedBox() { SetSimulation(false); }
  MachineState reply;
  int pulses = 0;
  void BoxReadState(MachineState& s) override {
    // Only the first 32 bytes come from the reply. The rest of `s` is left for the stepper to fill
    // in.
    std::copy(reply.bytes.begin(), reply.bytes.begin() + 32, s.bytes.begin());
  }
  void BoxIntPulse() override { ++pulses; }
};

TEST(BoxMode, DerivedFieldsOfTheStateReply) {
  Machine m;
  RecordingHost host;
  ScriptedBox box;
  SourceDocument source;
  ExecutionControl control(m, host, box, source);
  // PC 0x10 and MAR 0x20 are both driven by the control word, which makes it possible to check
  // which one reaches the address bus.
  box.reply[Field::PC] = 0x10;
  box.reply[Field::MAR] = 0x20;
  const std::uint32_t w = test::Word({Signal::PCOE, Signal::MAROE});
  // The 24-bit control word is split into three bytes: bits 23–16 go to MH, bits 15–8 to MM and
  // bits 7–0 to ML.
  box.reply[Field::MH] = w >> 16;
  box.reply[Field::MM] = w >> 8 & 0xFF;
  box.reply[Field::ML] = w & 0xFF;
  box.reply[Field::STATUS] = status::IACK;
  box.reply[Field::BoxStatus] = 0x01;
  // A pending request has to be sent as one pulse during the step and then cleared.
  box.IntRequest = true;
  control.Stepper().DoMicroStep();
  EXPECT_EQ(m.state[Field::ABUS], 0x20) << "MAR wins when both drive the address bus";
  EXPECT_EQ(m.state[Field::IBUS], 0xB8) << "the first step with IACK is the entry";
  EXPECT_EQ(m.state[Field::STATUS] & (status::ICOE | status::PCInc | status::ELPC), status::PCInc);
  EXPECT_TRUE(m.InstrFetched);
  EXPECT_EQ(m.InstrAddr, 0x10u);
  EXPECT_EQ(box.pulses, 1);
  EXPECT_FALSE(box.IntRequest);
  EXPECT_EQ(m.history.Newest().state, m.state);
  // The same reply comes again with IACK still set. This time ICOE is set, so the step is not
  // taken as a second entry.
  control.Stepper().DoMicroStep();
  EXPECT_NE(m.state[Field::STATUS] & status::ICOE, 0) << "IACK still set is no new entry";
}

}  // namespace
}  // namespace edumac8
