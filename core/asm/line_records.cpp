/*
 * Records each listed line as one bit, set for an instruction, and packs the bits into runs of at
 * most kMaxRun lines with marker bytes between the runs. Replay walks the stream in the same order
 * for the listing pass. A byte of at most kMaxRun is read as a run length and any larger byte as a
 * marker.
 */
#include "core/asm/line_records.h"

#include "core/asm/assemble_error.h"

namespace edumac8 {

void LineRecords::Clear() {
  stream_.clear();
  stream_.reserve(kCapacity);
  runLength_ = 0;
}

void LineRecords::Put(std::initializer_list<std::uint8_t> bytes) {
  if (stream_.size() + bytes.size() > kCapacity) throw EAssembleException(348);
  stream_.insert(stream_.end(), bytes);
}

void LineRecords::CloseRun() {
  if (runLength_ == 0) return;
  // Bits are rounded up to whole bytes: a run of 10 lines takes 2 bit bytes after its length byte.
  const int bytes = (runLength_ + 7) / 8;
  if (stream_.size() + 1 + bytes > kCapacity) throw EAssembleException(348);
  stream_.push_back(static_cast<std::uint8_t>(runLength_));
  stream_.insert(stream_.end(), runBits_, runBits_ + bytes);
  runLength_ = 0;
}

void LineRecords::Line(bool instruction) {
  // runBits_ is reused from run to run, so each byte is cleared as its first bit is written.
  if (runLength_ % 8 == 0) runBits_[runLength_ / 8] = 0;
  if (instruction) runBits_[runLength_ / 8] |= static_cast<std::uint8_t>(1 << (runLength_ % 8));
  // Closing the run at kMaxRun keeps its length byte within the range that Replay reads as a run.
  if (++runLength_ == kMaxRun) CloseRun();
}

void LineRecords::Marker(std::uint8_t m) {
  // The pending run is closed first, so lines and markers replay in the order they were recorded.
  CloseRun();
  Put({m});
}
void LineRecords::Marker(std::uint8_t m, std::uint8_t a) {
  CloseRun();
  Put({m, a});
}
void LineRecords::Marker(std::uint8_t m, std::uint8_t a, std::uint8_t b) {
  CloseRun();
  Put({m, a, b});
}

void LineRecords::Replay(const Visitor& visitor) const {
  std::size_t i = 0;
  while (i < stream_.size()) {
    const std::uint8_t b = stream_[i++];
    if (b <= kMaxRun) {
      for (int n = 0; n < b; ++n)
        if (!visitor.line((stream_[i + n / 8] >> (n % 8)) & 1)) return;
      i += (b + 7) / 8;
      continue;
    }
    // Org carries two bytes (address high, then low), Db and FileStart carry one, and other
    // markers carry none.
    const std::size_t args = b == marker::Org                              ? 2
                             : (b == marker::Db || b == marker::FileStart) ? 1
                                                                           : 0;
    if (!visitor.marker(b, stream_.data() + i)) return;
    i += args;
  }
}

}  // namespace edumac8
