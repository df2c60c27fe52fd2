/*
 * Works out which blocks one micro-word connects and how to highlight them. It picks the block
 * driving the data bus and the block loaded from it, with later rules overriding earlier ones. It
 * sets the lit address and instruction paths and whether an ELP jump is taken. Frame paints red
 * source frames and yellow destination frames.
 */
#include "core/diagram/transfer_decoding.h"

#include "core/machine/machine_state.h"
#include "core/machine/micro_word.h"

namespace edumac8 {
namespace {

// Register code used for the memory EM in both source and destination.
constexpr std::uint8_t kEM = 30;

// Codes with no block, such as kNoRegister, and blocks drawn without a frame are skipped silently.
void Frame(TransferHighlights& h, std::uint8_t code, FrameColour colour) {
  if (const auto block = BlockOfRegister(code); block && HasFrame(*block))
    h.frames[Index(*block)] = colour;
}

}  // namespace

std::uint8_t SourceRegister(std::uint32_t word) {
  // Indexed by X2 X1 X0; code 7 (111) drives nothing.
  static constexpr std::uint8_t kSources[8] = {11, 14, 10, 6, 18, 20, 19, kNoRegister};
  return kSources[SourceCode(word)];
}

bool JumpConditionHolds(std::uint8_t ir, std::uint8_t flags) {
  // IR bits 3–2 choose the condition: 00 tests the carry flag, 01 the zero flag, and 10 or 11 jump
  // unconditionally. Example: ir 0x04 jumps only when RZ is set.
  switch (ir & 0x0C) {
    case 0x00:
      return flags & flag::RCy;
    case 0x04:
      return flags & flag::RZ;
    default:
      return true;
  }
}

TransferHighlights DecodeWord(const DecodedWord& d) {
  const std::uint32_t w = d.word;
  const auto on = [w](Signal s) { return Asserted(w, s); };
  const std::uint8_t selected = d.IR & 3;
  TransferHighlights h;

  h.source = SourceRegister(w);
  // A register read or a memory read beats the X field, and memory wins over both.
  if (on(Signal::RRD)) h.source = selected;
  if (on(Signal::EMEN) && !on(Signal::EMWR)) h.source = kEM;

  // A later load overrides an earlier one, as the order of the latch rules has it.
  if (on(Signal::RWR)) h.destination = selected;
  if (on(Signal::AEN)) h.destination = 4;
  if (on(Signal::WEN)) h.destination = 5;
  if (on(Signal::OUTEN)) h.destination = 12;
  if (on(Signal::MAREN)) h.destination = 13;
  if (on(Signal::STEN)) h.destination = 10;
  if (on(Signal::EMWR) && on(Signal::EMEN)) h.destination = kEM;
  // ELP comes last, so a PC load beats every other destination.
  if (on(Signal::ELP)) h.destination = 6;

  h.instructionPath = on(Signal::IREN);
  h.pcAddressPath = on(Signal::PCOE);
  h.marAddressPath = on(Signal::MAROE);
  h.jumpTaken = on(Signal::ELP) && JumpConditionHolds(d.IR, d.F);

  Frame(h, SourceRegister(w), FrameColour::Red);
  if (on(Signal::RRD)) Frame(h, selected, FrameColour::Red);
  // The memory's red frame follows EMRD, while its source role above follows EMEN.
  if (on(Signal::EMRD) && !on(Signal::EMWR)) Frame(h, kEM, FrameColour::Red);

  const auto yellow = [&h](std::uint8_t code) { Frame(h, code, FrameColour::Yellow); };
  if (on(Signal::RWR)) yellow(selected);
  if (on(Signal::AEN)) yellow(4);
  if (on(Signal::WEN)) yellow(5);
  if (on(Signal::OUTEN)) yellow(12);
  if (on(Signal::MAREN)) yellow(13);
  if (on(Signal::STEN)) yellow(10);
  if (on(Signal::EMWR) && on(Signal::EMEN)) yellow(kEM);
  // A jump whose condition fails gets no yellow frame on PC.
  if (h.jumpTaken) yellow(6);
  // An instruction load frames two blocks, codes 8 and 7.
  if (on(Signal::IREN)) {
    yellow(8);
    yellow(7);
  }
  return h;
}

}  // namespace edumac8
