// TraceHistory: the last 256 trace records, oldest first. Stored as a ring so that appending
// to a full history costs one record copy, while readers see the sliding array: record 0 is
// the oldest kept, record Count()-1 the newest.
//
// Everything follows from one number, the records appended since the last Clear, which
// Append changes with a single store: Count() never shows a value that an Append does not
// end with, and Appended() and Count() may be read by another thread while the run worker
// appends. The records themselves are read only under the run guard.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/machine/machine_state.h"

namespace edumac8 {

class TraceHistory {
 public:
  static constexpr int kCapacity = 256;

  TraceHistory() : ring_(std::make_unique<TraceRecord[]>(kCapacity)) {}

  int Count() const {  // TraceCount
    return static_cast<int>(std::min<std::uint64_t>(Appended(), kCapacity));
  }
  void Clear() { appended_.store(0, std::memory_order_release); }
  // Records appended since the last Clear, also those dropped since.
  std::uint64_t Appended() const { return appended_.load(std::memory_order_acquire); }

  // AppendTrace: once full, the oldest record is dropped.
  void Append(const TraceRecord& record) {
    const std::uint64_t n = appended_.load(std::memory_order_relaxed);
    ring_[n % kCapacity] = record;
    appended_.store(n + 1, std::memory_order_release);
  }

  TraceRecord& operator[](int i) { return ring_[Slot(i)]; }
  const TraceRecord& operator[](int i) const { return ring_[Slot(i)]; }
  TraceRecord& Newest() { return (*this)[Count() - 1]; }
  const TraceRecord& Newest() const { return (*this)[Count() - 1]; }

 private:
  std::size_t Slot(int i) const {
    const std::uint64_t n = Appended();
    const std::uint64_t oldest = n > kCapacity ? n - kCapacity : 0;
    return static_cast<std::size_t>((oldest + i) % kCapacity);
  }

  std::unique_ptr<TraceRecord[]> ring_;
  std::atomic<std::uint64_t> appended_{0};
};

}  // namespace edumac8
