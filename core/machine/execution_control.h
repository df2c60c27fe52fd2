// Execution control: the debugging commands (trace, step, run, pause, reset, interrupt) on top
// of the one stepping path (MicroStepper, StepSequence). It is the logic of the main window's
// execution commands without the window: events and the one question go through Host, the
// source being debugged is a ProgramSource, box operations go through BoxOperations.
//
// Threads: every method runs on the user-interface thread except the run loop, which runs on
// the worker and holds OuterLock then InnerLock around the micro-steps. Anything else that
// touches the machine while a run may be in progress holds a RunGuard, which takes the two
// locks in that order; it gets them as soon as the step in progress has finished.
//
// A run stops by itself at a breakpoint. At full speed the views follow it through
// RefreshDuringRun, which the front end calls about 20 times a second; at a slow speed the
// worker lets go of the machine after every micro-step and waits until the front end has shown
// it (Host::RunStepDone, ShowRunStep) and until the step's share of the instruction's time has
// passed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/machine/box_operations.h"
#include "core/machine/breakpoints.h"
#include "core/machine/host.h"
#include "core/machine/machine.h"
#include "core/machine/micro_stepper.h"
#include "core/machine/program_source.h"
#include "core/machine/step_mutex.h"

namespace edumac8 {

class StepSequence;
struct StopRules;
enum class StopReason;

class ExecutionControl {
 public:
  ExecutionControl(Machine& machine, Host& host, BoxOperations& box, ProgramSource& source);
  ~ExecutionControl();
  ExecutionControl(const ExecutionControl&) = delete;
  ExecutionControl& operator=(const ExecutionControl&) = delete;

  bool CheckDebug();
  void Trace();  // one micro-step
  void Step();   // one instruction: at most four micro-steps, stopping at the fetch
  void Run();    // start the worker
  // A run with a one-shot breakpoint at the code of `line` of the main source, or of the
  // first line after it that holds code; nothing when there is none.
  void RunToLine(int line);
  void Pause();  // ask the worker to finish its step and stop
  void Reset();
  void Interrupt();  // interrupt request
  void GotoPC(std::uint32_t address, SourceMark mark);

  // The run worker's epilogue; call on the user-interface thread after Host::RunEnded.
  // Joins the worker first, so it may also be called to wait for a paused run.
  void FinishRun();

  // The views after a reset or an assembly (Host::MachineReset), then GotoPC(InstrAddr).
  void ShowResetViews();

  // The one stepping path, for front ends that step the machine by themselves.
  MicroStepper& Stepper() { return stepper_; }
  // Simulation: the own engine executes. The box link decides it.
  bool Simulation() const { return box_.Simulation(); }

  bool Running() const { return running_.load(std::memory_order_acquire); }
  // From the start of a run until its epilogue (FinishRun): the run may already have stopped
  // by itself, its epilogue still on the way.
  bool RunAwaitingEpilogue() const { return worker_.joinable(); }
  // For the link, when the box stopped answering: a run in progress ends, and the next
  // execution command assembles an edit without asking.
  void LinkLost();

  // Breakpoints. Changing them during a run waits for the step in progress.
  void SetBreakpoints(const BreakpointSet& breakpoints);
  const BreakpointSet& Breakpoints() const { return breakpoints_; }
  // The breakpoints at the code of these lines of the main source (1-based) after the last
  // assembly; a line without code adds none. Call again after every assembly.
  void SetBreakpointLines(const std::vector<int>& lines);
  // The address where the last run stopped at a breakpoint; nothing when it was paused or
  // the link failed. Valid once Running() is false.
  std::optional<std::uint8_t> StoppedAtBreakpoint() const { return stoppedAt_; }
  // The micro-steps the last run executed. Valid after FinishRun.
  std::uint64_t RunMicroSteps() const { return runSteps_; }

  // Instructions per second of a run; kFullSpeed runs without pausing between steps. May be
  // changed during a run.
  static constexpr int kFullSpeed = 0;
  void SetRunSpeed(int instructionsPerSecond);
  int RunSpeed() const { return speed_.load(std::memory_order_relaxed); }

  // User-interface thread, during a run at full speed: refreshes what a step refreshes,
  // holding the run guard while the views take their copies of the machine.
  void RefreshDuringRun();
  // User-interface thread, after Host::RunStepDone: the views of a slow run's micro-step, as
  // a step command shows it, then the transfer of the next one; the worker then goes on.
  void ShowRunStep();
  // Whether the views may read the machine now: no run is in progress, or one of the two
  // refreshes above holds the worker off.
  bool MachineReadable() const { return !Running() || refreshing_; }
  // The record the views compare with to mark changed values: the machine as it stood when
  // the last step command began, or at the previous refresh of a run.
  const TraceRecord& ChangeBaseline() const { return baseline_; }

 private:
  friend class RunGuard;

  // A step command: micro-steps by `rules`, each shown as it executes.
  void StepCommand(StopRules rules);
  void StartRun(std::optional<std::uint8_t> oneShot);
  void RunLoop();
  // One instruction of a slow run: at most four micro-steps spread over its share of time.
  void RunInstructionSlowly(int speed, StepSequence& sequence);
  // After each micro-step of a run, with the locks held: the stop rules and a pause request;
  // false when the run ends here.
  bool EndStepOfRun(std::optional<StopReason> stop);
  bool GoOn() const;  // before a lock cycle of the loop
  // Slow run: waits until `deadline`; false when the run must stop or its speed changed.
  bool PaceUntil(std::chrono::steady_clock::time_point deadline, int speed);
  // Slow run: waits until ShowRunStep has shown the step; false when the run must stop.
  bool WaitUntilShown();
  void WakeWorker();
  void ClearRunning();
  // The views of a step as a step command shows it, then GotoPC.
  void ShowStep(bool animate);

  Machine& machine_;
  Host& host_;
  BoxOperations& box_;
  ProgramSource& source_;
  MicroStepper stepper_;
  StepMutex outerLock_;
  StepMutex innerLock_;
  // The thread that holds a RunGuard, so that a guard inside it does not wait for itself.
  std::atomic<std::thread::id> guardHolder_{};
  std::thread worker_;
  std::atomic<bool> running_{false};
  std::atomic<bool> terminate_{false};

  BreakpointSet breakpoints_;
  // What the worker tests: the breakpoints and the one-shot address of RunToLine.
  BreakpointSet runBreaks_;
  std::optional<std::uint8_t> oneShot_;
  std::optional<std::uint8_t> stoppedAt_;
  std::uint64_t runSteps_ = 0;
  std::atomic<int> speed_{kFullSpeed};
  // A slow run's worker waits on these between steps.
  std::mutex paceMutex_;
  std::condition_variable pace_;
  bool stepShown_ = false;
  bool refreshing_ = false;
  TraceRecord baseline_;
};

// The hold on the machine for every thread but the run worker: OuterLock, then InnerLock,
// released in the reverse order. It waits for a micro-step in progress, and a run waits for
// it. A guard taken on a thread that holds one already does nothing.
class RunGuard {
 public:
  explicit RunGuard(ExecutionControl& control);
  ~RunGuard();
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

 private:
  ExecutionControl* control_ = nullptr;  // null for a nested guard
};

}  // namespace edumac8
