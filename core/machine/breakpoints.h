// Breakpoints: one bit per EM address. A run stops after the micro-step that fetches the
// instruction at a breakpoint (StepSequence), which leaves the machine where a sequence of
// step commands would show that instruction as the current one.
#pragma once

#include <bitset>

namespace edumac8 {

using BreakpointSet = std::bitset<256>;

}  // namespace edumac8
