/*
 * Draws the test mode's per-group values from a 64-bit Mersenne Twister.
 */
#include "core/fpga/board_random.h"

namespace edumac8 {

BoardRandom::BoardRandom() : engine_(std::random_device{}()) {}

std::array<std::uint32_t, kIOGroupCount> BoardRandom::Draw() {
  std::array<std::uint32_t, kIOGroupCount> numbers;
  // Keeps the high 32 bits of each 64-bit output.
  for (std::uint32_t& n : numbers) n = static_cast<std::uint32_t>(engine_() >> 32);
  return numbers;
}

}  // namespace edumac8
