#include "core/machine/execution_control.h"

#include "core/machine/step_sequence.h"

namespace edumac8 {

ExecutionControl::ExecutionControl(Machine& machine, Host& host, BoxOperations& box,
                                   ProgramSource& source)
    : machine_(machine), host_(host), box_(box), source_(source), stepper_(machine, box) {}

ExecutionControl::~ExecutionControl() {
  terminate_ = true;
  WakeWorker();
  if (worker_.joinable()) worker_.join();
}

bool ExecutionControl::CheckDebug() {
  bool make = source_.Modified();
  bool ask = source_.Stepped() && source_.Modified();
  if (!source_.AssembledOK()) {
    make = true;
    ask = false;
  }
  if (!source_.Loaded()) return true;
  if (ask) {
    switch (host_.AskReassemble()) {
      case Answer::Cancel:
        make = false;
        break;
      case Answer::No:
        make = false;
        source_.ClearModified();
        break;
      case Answer::Yes:
        break;
    }
  }
  if (make && !Running()) host_.Make();
  return source_.AssembledOK() && !source_.Modified();
}

void ExecutionControl::ShowStep(bool animate) {
  host_.StepShown(animate);
  GotoPC(machine_.InstrAddr, SourceMark::ProgramCounter);
}

void ExecutionControl::GotoPC(std::uint32_t address, SourceMark mark) {
  host_.CommandsChanged();
  host_.ShowAddress(address);
  const std::optional<SourceLine> line = source_.AddressToLine(address);
  if (!line) {
    if (address != 0) host_.ShowAddress(address);
    return;
  }
  if (line->file == 0 || !source_.Loaded()) return;
  host_.ShowSourceLine(source_.Path(), line->line, mark);
  host_.ShowAddress(address);
}

void ExecutionControl::Trace() {
  StopRules one;
  one.maxSteps = 1;
  StepCommand(std::move(one));
}

void ExecutionControl::Step() {
  StopRules instruction;
  instruction.maxSteps = 4;
  instruction.stopAtFetch = true;
  StepCommand(std::move(instruction));
}

void ExecutionControl::StepCommand(StopRules rules) {
  if (!CheckDebug()) return;
  baseline_ = machine_.CurrentRecord;
  StepSequence sequence(stepper_, std::move(rules));
  std::optional<StopReason> stop;
  do {
    // The diagram shows the transfer about to happen, then what it did.
    host_.StepAhead();
    stop = sequence.Step();
    if (stop) {
      // The last step's views show the box's memory too.
      stepper_.SyncMemoryAfterSteps();
      host_.MemoryChanged();
    } else {
      stepper_.SyncLiveRecords();
    }
    ShowStep(false);
  } while (!stop);
  source_.MarkStepped();
}

void ExecutionControl::Run() {
  if (Running() || !CheckDebug()) return;
  StartRun(std::nullopt);
}

void ExecutionControl::RunToLine(int line) {
  if (Running() || !CheckDebug()) return;
  if (const std::optional<CodeLine> code = source_.FirstCodeLineFrom(line))
    StartRun(static_cast<std::uint8_t>(code->address));
}

void ExecutionControl::StartRun(std::optional<std::uint8_t> oneShot) {
  if (worker_.joinable()) worker_.join();  // a finished run whose epilogue has not run yet
  terminate_ = false;
  stoppedAt_.reset();
  runSteps_ = 0;
  oneShot_ = oneShot;
  runBreaks_ = breakpoints_;
  if (oneShot) runBreaks_.set(*oneShot);
  baseline_ = machine_.CurrentRecord;
  running_ = true;
  host_.CommandsChanged();
  // As a step command does: the diagram shows the transfer about to happen.
  if (RunSpeed() != kFullSpeed) host_.StepAhead();
  worker_ = std::thread([this] { RunLoop(); });
  source_.MarkStepped();
}

bool ExecutionControl::GoOn() const {
  return running_.load(std::memory_order_relaxed) && !box_.LinkFailed();
}

// Inline: in the run worker's loop a call that receives the optional on the stack costs a
// fifth of the run's speed (the byte written and read back as a word stalls the processor).
inline bool ExecutionControl::EndStepOfRun(std::optional<StopReason> stop) {
  if (stop == StopReason::Breakpoint) {
    stoppedAt_ = static_cast<std::uint8_t>(machine_.InstrAddr);
    running_.store(false);
  }
  if (terminate_.load(std::memory_order_relaxed)) running_.store(false);
  // A failed link ends the loop; the link's next tick ends the run.
  return stop != StopReason::LinkFailed && running_.load(std::memory_order_relaxed);
}

void ExecutionControl::RunLoop() {
  StopRules rules;
  rules.breakpoints = &runBreaks_;
  StepSequence sequence(stepper_, std::move(rules));
  while (GoOn()) {
    if (const int speed = RunSpeed(); speed != kFullSpeed) {
      RunInstructionSlowly(speed, sequence);
      continue;
    }
    // Holds the machine across many micro-steps, until another thread asks for it.
    outerLock_.LockForWorker();
    innerLock_.LockForWorker();
    while (EndStepOfRun(sequence.Step()) && !outerLock_.Contended() && !innerLock_.Contended()) {
    }
    stepper_.SyncLiveRecords();
    innerLock_.unlock();
    outerLock_.unlock();
    outerLock_.YieldToWaiters();
    innerLock_.YieldToWaiters();
  }
  runSteps_ = sequence.Steps();
  host_.RunEnded();
}

void ExecutionControl::RunInstructionSlowly(int speed, StepSequence& sequence) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / speed));
  int planned = 1;
  {
    RunGuard guard(*this);
    // The instruction's micro-steps up to and including the next fetch share its time.
    planned = 1 + StepCountAt(machine_.uM, machine_.CurrentRecord.state[Field::uPC]);
    baseline_ = machine_.CurrentRecord;
  }
  for (int i = 0; i < 4; ++i) {
    if (i > 0 && i < planned && !PaceUntil(start + period * i / planned, speed)) return;
    bool fetched = false;
    bool goOn = false;
    {
      RunGuard guard(*this);
      goOn = EndStepOfRun(sequence.Step());
      stepper_.SyncLiveRecords();
      fetched = machine_.InstrFetched;
      if (fetched || i == 3) stepper_.SyncMemoryAfterSteps();
    }
    // A breakpoint, a pause or a failed link: the epilogue shows the machine.
    if (!goOn) return;
    if (host_.RunStepDone() && !WaitUntilShown()) return;
    if (fetched) break;
  }
  PaceUntil(start + period, speed);
}

bool ExecutionControl::PaceUntil(std::chrono::steady_clock::time_point deadline, int speed) {
  std::unique_lock lock(paceMutex_);
  const bool interrupted = pace_.wait_until(
      lock, deadline, [&] { return terminate_.load() || !running_.load() || RunSpeed() != speed; });
  if (terminate_.load()) running_.store(false);
  return !interrupted;
}

bool ExecutionControl::WaitUntilShown() {
  std::unique_lock lock(paceMutex_);
  pace_.wait(lock, [&] { return stepShown_ || terminate_.load() || !running_.load(); });
  stepShown_ = false;
  if (terminate_.load()) running_.store(false);
  return running_.load();
}

void ExecutionControl::WakeWorker() {
  // Taking the mutex orders the change before the worker's next look at it.
  { std::lock_guard lock(paceMutex_); }
  pace_.notify_all();
}

void ExecutionControl::ShowRunStep() {
  if (Running()) {
    // The worker waits for this; the guard orders its step before what the views read.
    RunGuard guard(*this);
    refreshing_ = true;
    host_.MemoryChanged();
    ShowStep(false);
    host_.StepAhead();
    refreshing_ = false;
  }
  {
    std::lock_guard lock(paceMutex_);
    stepShown_ = true;
  }
  pace_.notify_all();
}

void ExecutionControl::RefreshDuringRun() {
  if (!Running() || RunSpeed() != kFullSpeed || refreshing_) return;
  // A message box opened by a view runs a nested event loop: its timer ticks must not come
  // back here while this thread holds the locks.
  refreshing_ = true;
  {
    RunGuard guard(*this);
    host_.MemoryChanged();
    ShowStep(false);
    baseline_ = machine_.CurrentRecord;
  }
  refreshing_ = false;
}

void ExecutionControl::SetRunSpeed(int instructionsPerSecond) {
  {
    // A run at full speed looks at the speed only when it lets go of the machine, which it
    // does for a waiter.
    RunGuard guard(*this);
    speed_ = instructionsPerSecond < 0 ? kFullSpeed : instructionsPerSecond;
  }
  WakeWorker();
}

void ExecutionControl::SetBreakpoints(const BreakpointSet& breakpoints) {
  RunGuard guard(*this);
  breakpoints_ = breakpoints;
  runBreaks_ = breakpoints;
  if (oneShot_) runBreaks_.set(*oneShot_);
}

void ExecutionControl::SetBreakpointLines(const std::vector<int>& lines) {
  BreakpointSet set;
  if (source_.AssembledOK())
    for (int line : lines)
      if (const std::optional<std::uint32_t> address = source_.LineToAddress(line))
        set.set(*address & 0xFF);
  SetBreakpoints(set);
}

void ExecutionControl::ClearRunning() {
  running_.store(false, std::memory_order_release);
  WakeWorker();
}

void ExecutionControl::LinkLost() {
  ClearRunning();
  source_.ClearStepped();
}

void ExecutionControl::FinishRun() {
  if (worker_.joinable()) worker_.join();
  oneShot_.reset();
  runBreaks_ = breakpoints_;
  stepper_.SyncMemoryAfterSteps();
  host_.MemoryChanged();
  host_.StepShown(true);
  // The diagram shows the word the next step executes and the values the run left.
  host_.StepAhead();
  GotoPC(machine_.InstrAddr, SourceMark::ProgramCounter);
}

void ExecutionControl::Pause() {
  if (Running()) {
    terminate_ = true;
    WakeWorker();
  }
  source_.MarkStepped();
}

void ExecutionControl::Reset() {
  if (!CheckDebug()) return;
  source_.MarkStepped();
  machine_.InstrAddr = 0;
  machine_.ResetMachine();
  box_.BoxReset();
  ShowResetViews();
}

void ExecutionControl::ShowResetViews() {
  baseline_ = machine_.CurrentRecord;
  host_.MachineReset();
  GotoPC(machine_.InstrAddr, SourceMark::ProgramCounter);
}

void ExecutionControl::Interrupt() {
  {
    // The worker copies CurrentRecord in and out around every step; setting the bit between
    // two steps keeps it from being lost. On the box a run's worker pulses after its next
    // state read.
    RunGuard guard(*this);
    stepper_.RaiseInterrupt(Running());
  }
  host_.InterruptRaised();
}

RunGuard::RunGuard(ExecutionControl& control) {
  if (control.guardHolder_.load() == std::this_thread::get_id()) return;
  control.outerLock_.lock();
  control.innerLock_.lock();
  control.guardHolder_.store(std::this_thread::get_id());
  control_ = &control;
}

RunGuard::~RunGuard() {
  if (!control_) return;
  control_->guardHolder_.store(std::thread::id());
  control_->innerLock_.unlock();
  control_->outerLock_.unlock();
}

}  // namespace edumac8
