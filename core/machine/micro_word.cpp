/*
 * Maps micro-word bit numbers to signal names, listed in the Signal enumeration's order.
 */
#include "core/machine/micro_word.h"

namespace edumac8 {

// Bits outside 0..23 yield an empty name.
const char* SignalName(int bit) {
  // clang-format off
  static const char* const kNames[24] = {
      "S0", "S1", "S2", "AEN", "WEN", "X0", "X1", "X2",
      "FEN", "CN", "RWR", "RRD", "STEN", "OUTEN", "MAROE", "MAREN",
      "ELP", "EINT", "IREN", "EMEN", "PCOE", "EMRD", "EMWR", "XRD",
  };
  // clang-format on
  return bit >= 0 && bit < 24 ? kNames[bit] : "";
}

}  // namespace edumac8
