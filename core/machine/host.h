// The narrow interface through which execution control reaches its front end, one hook per
// event: what the front end shows on each is its own business (the window refreshes its views
// in a fixed order, the command-line tool shows nothing). Besides the events: the one question
// execution control asks, and the assemble command it relies on. Every hook does nothing by
// default, so a front end supplies only what it has.
#pragma once

#include <cstdint>
#include <string>

namespace edumac8 {

enum class Answer { Yes, No, Cancel };

// The marks a source line can be shown with.
enum class SourceMark { ProgramCounter, Error };

class Host {
 public:
  virtual ~Host() = default;

  // The micro-step about to execute is known (before each step of a step command, of a slow
  // run, and after a run): the structure diagram decodes and animates its transfer.
  virtual void StepAhead() {}
  // A micro-step has executed and is shown as a step command shows it: the micro-program and
  // trace windows, the analyser's capture, the diagram. `animate`: a row those windows select
  // for it may decode the diagram anew; false while a command steps the machine.
  virtual void StepShown(bool /*animate*/) {}
  // EM may have changed: the program-memory window shows it again.
  virtual void MemoryChanged() {}
  // The machine was reset (the reset command, an assembly, start-up): every view starts over.
  virtual void MachineReset() {}
  // The interrupt request was raised.
  virtual void InterruptRaised() {}
  // A run began or ended, or a step command ended: the commands' enable rules.
  virtual void CommandsChanged() {}
  // The current instruction's address: the disassembly window shows it.
  virtual void ShowAddress(std::uint32_t /*address*/) {}
  // Show this line of this source with this mark.
  virtual void ShowSourceLine(const std::string& /*path*/, int /*line*/, SourceMark /*mark*/) {}

  // Message 784: the source changed since it was assembled; assemble again?
  virtual Answer AskReassemble() { return Answer::Yes; }
  // The main window's assemble command (Make).
  virtual void Make() {}

  // On the run worker's thread: the run has ended (paused, at a breakpoint, or the link
  // failed). The front end arranges for ExecutionControl::FinishRun to be called on its
  // user-interface thread.
  virtual void RunEnded() {}
  // On the run worker's thread, after each micro-step of a slow run, with the machine let go.
  // A front end that shows the step arranges for ExecutionControl::ShowRunStep to be called
  // on its user-interface thread and returns true; the worker waits for that (or for a
  // pause). False: nothing will show it, the worker goes on.
  virtual bool RunStepDone() { return false; }
};

}  // namespace edumac8
