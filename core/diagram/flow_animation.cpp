/*
 * Rebuilds the diagram's colours from each decoded micro-word, then animates the transfer one Tick
 * at a time. Decode resets the segments and frames and starts a transfer when its ends are known.
 * Tick draws the next route segment and toggles the frames until the route is drawn and the blinks
 * run out.
 */
#include "core/diagram/flow_animation.h"

namespace edumac8 {

FlowAnimation::FlowAnimation() : routes_(BuildRoutes()) {}

void FlowAnimation::Paint(std::string_view segments, SegmentColour colour) {
  for (char name : segments) segments_[SegmentIndex(name)] = colour;
}

void FlowAnimation::Decode(const DecodedWord& decoded) {
  decoded_ = decoded;
  decodedOnce_ = true;
  const TransferHighlights h = DecodeWord(decoded);

  frames_ = h.frames;
  segments_.fill(SegmentColour::Teal);
  if (h.instructionPath) Paint(kInstructionPath, SegmentColour::Fuchsia);
  if (h.pcAddressPath) Paint(kPcAddressPath, SegmentColour::Aqua);
  if (h.marAddressPath) Paint(kMarAddressPath, SegmentColour::Aqua);

  running_ = false;
  blinkCount_ = 0;
  route_.clear();
  drawn_ = 0;
  // A register code with no block gives no end. With no source, or with no destination outside
  // whole-bus mode, both ends are cleared and nothing runs.
  source_ = BlockOfRegister(h.source);
  destination_ = BlockOfRegister(h.destination);
  // PC is loaded only when the jump is taken; otherwise it is never framed.
  frameDestination_ = destination_ && (*destination_ != BlockId::PC || h.jumpTaken);
  if (source_ && (destination_ || showWholeBus_)) {
    StartTransfer();
  } else {
    source_.reset();
    destination_.reset();
  }
}

void FlowAnimation::StartTransfer() {
  if (showWholeBus_) {
    for (int i = 0; i < kSegmentCount; ++i)
      if (Segments()[i].kind == SegmentKind::Data) segments_[i] = SegmentColour::Lime;
    blinkCount_ = kWholeBusBlinks;
  } else {
    blinkCount_ = kRouteBlinks;
    if (destination_) route_ = routes_[Index(*source_)][Index(*destination_)];
  }
  running_ = true;
}

void FlowAnimation::FrameTransfer(bool lit) {
  if (source_) frames_[Index(*source_)] = lit ? FrameColour::Red : FrameColour::Gray;
  if (destination_ && frameDestination_)
    frames_[Index(*destination_)] = lit ? FrameColour::Yellow : FrameColour::Gray;
}

bool FlowAnimation::Tick() {
  if (!running_) return false;
  if (blinkCount_ > 0) --blinkCount_;
  // Frames are lit on even counts. A route's first tick (12 to 11) therefore shows them gray, and
  // the final tick leaves them lit.
  FrameTransfer(blinkCount_ % 2 == 0);
  // A route longer than the blinks keeps running with the frames lit until every segment is drawn.
  if (!showWholeBus_ && drawn_ < route_.size()) {
    segments_[SegmentIndex(route_[drawn_++])] = SegmentColour::Lime;
    return true;
  }
  if (blinkCount_ > 0) return true;
  running_ = false;
  return false;
}

void FlowAnimation::SetShowWholeBus(bool whole) {
  if (whole == showWholeBus_) return;
  showWholeBus_ = whole;
  // Decoding the kept word again rebuilds the picture for the new mode.
  if (decodedOnce_) Decode(decoded_);
}

}  // namespace edumac8
