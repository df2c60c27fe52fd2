// Waiting for a run in progress: the condition is tested between two of the worker's steps,
// under the run guard, as the windows look at the machine.
#pragma once

#include <chrono>
#include <thread>

#include "core/machine/execution_control.h"

namespace edumac8::test {

// Until `done` holds; false after ten seconds.
template <class Condition>
bool WaitBetweenSteps(ExecutionControl& control, Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      RunGuard guard(control);
      if (done()) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace edumac8::test
