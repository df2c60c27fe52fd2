// A Host that records the events it receives and answers the reassembly question as told, and
// a source document with a line map written by hand.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/machine/host.h"
#include "core/workbench/source_document.h"

namespace edumac8::test {

class RecordingHost : public Host {
 public:
  std::vector<std::string> calls;
  Answer answer = Answer::Yes;
  int asked = 0;
  int makes = 0;
  std::function<void()> onMake;

  void StepAhead() override { calls.push_back("StepAhead"); }
  void StepShown(bool animate) override {
    calls.push_back(animate ? "StepShown animate" : "StepShown");
  }
  void MemoryChanged() override { calls.push_back("MemoryChanged"); }
  void MachineReset() override { calls.push_back("MachineReset"); }
  void InterruptRaised() override { calls.push_back("InterruptRaised"); }
  void CommandsChanged() override { calls.push_back("CommandsChanged"); }
  void ShowAddress(std::uint32_t a) override {
    calls.push_back("ShowAddress " + std::to_string(a));
  }
  void ShowSourceLine(const std::string& path, int line, SourceMark mark) override {
    calls.push_back("ShowSourceLine " + path + ":" + std::to_string(line) +
                    (mark == SourceMark::ProgramCounter ? " program counter" : " error"));
  }
  Answer AskReassemble() override {
    ++asked;
    return answer;
  }
  void Make() override {
    ++makes;
    if (onMake) onMake();
  }
  void RunEnded() override {
    std::lock_guard lock(mutex_);
    ended_ = true;
    cv_.notify_all();
  }
  void WaitRunEnded() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return ended_; });
    ended_ = false;
  }
  // False when the run has not ended within `seconds`.
  bool WaitRunEnded(int seconds) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, std::chrono::seconds(seconds), [&] { return ended_; })) return false;
    ended_ = false;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool ended_ = false;
};

// The line map of a main source whose lines 1 … last hold code at the given addresses only.
inline LineMap CodeAtLines(const std::map<int, std::int32_t>& addressOfLine) {
  LineMap map;
  const int last = addressOfLine.empty() ? 0 : addressOfLine.rbegin()->first;
  for (int line = 1; line <= last; ++line) {
    const auto code = addressOfLine.find(line);
    map.Add(code == addressOfLine.end() ? -1 : code->second, 1);
  }
  return map;
}

// A source document as after an assembly with this outcome and line map.
inline SourceDocument AssembledSource(bool ok = true, const LineMap& lines = {}) {
  SourceDocument source;
  source.Assembled(ok, lines);
  return source;
}

}  // namespace edumac8::test
