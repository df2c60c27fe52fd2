// The workbench window's side of execution control: each event reaches the windows that show
// it, in a fixed order (a window not yet created is skipped), the question of message 784
// goes to the main window's dialogs, and the run worker's reports are handed to the
// user-interface thread.
#pragma once

#include <atomic>

#include "core/machine/host.h"

namespace edumac8 {

class TMANForm;

class WindowHost : public Host {
 public:
  void Attach(TMANForm* form) { form_.store(form); }

  void StepAhead() override;
  void StepShown(bool animate) override;
  void MemoryChanged() override;
  void MachineReset() override;
  void InterruptRaised() override;
  void CommandsChanged() override;
  void ShowAddress(std::uint32_t address) override;
  void ShowSourceLine(const std::string& path, int line, SourceMark mark) override;
  Answer AskReassemble() override;
  void Make() override;
  void RunEnded() override;
  bool RunStepDone() override;

 private:
  // Read by the run worker when its loop ends.
  std::atomic<TMANForm*> form_{nullptr};
};

}  // namespace edumac8
