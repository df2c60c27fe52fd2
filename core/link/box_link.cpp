/*
 * Connection and exchange code of BoxLink. Transact sends a header plus n parameter words from
 * request_, then reads a reply header and its payload into reply_; any failure sets linkFailed_
 * and closes the port. Machine operations pass FullGate, which asks for a healthy link, no
 * simulation and a ready box. Tick drives the connection: a heartbeat while the link is up,
 * otherwise a ConnectBox run inline or on the helper thread, whose outcome ApplyAttempt turns into
 * Simulation and the status text.
 */
#include "core/link/box_link.h"

#include <algorithm>
#include <cstring>

#include "core/link/port_rules.h"
#include "core/machine/execution_control.h"

namespace edumac8 {

BoxLink::BoxLink(LinkOptions options) : options_(std::move(options)) {
  if (!options_.devices) options_.devices = PresentDevices;
}

BoxLink::~BoxLink() {
  // The helper thread uses this object, so it must finish before the members go.
  if (attempt_.joinable()) attempt_.join();
}

void BoxLink::Attach(ExecutionControl& control) { control_ = &control; }

// With no execution control attached, the link counts as simulating, which gates off every machine
// operation.
bool BoxLink::Simulating() const { return !control_ || Simulation(); }

bool BoxLink::FullGate() const { return !linkFailed_ && !Simulating() && boxReady_; }

bool BoxLink::LinkFailed() const { return linkFailed_ && !Simulating(); }

// --- Port layer -----------------------------------------------------------------------------

int BoxLink::FindBoxPort() {
  const BoxPort port = FirstBoxPort(options_.devices());
  if (port.number < 0) return -1;
  // OpenPort opens only numbers recorded here.
  devicePaths_[port.number] = port.devicePath;
  return port.number;
}

void BoxLink::OpenPort(int number) {
  linkFailed_ = false;
  if (port_.PortOpen()) ClosePort();
  portName_ = PortNameOf(number);
  // Only a device that discovery found is opened; a port name is no path on this system.
  const auto known = devicePaths_.find(number);
  port_.Open(known != devicePaths_.end() ? known->second : std::string(),
             options_.timing.openRetryWait);
  // portNumber_ changes only when the open gave a valid handle; otherwise it keeps the previous
  // number.
  if (port_.HandleValid()) portNumber_ = number;
}

void BoxLink::ClosePort() { port_.Close(); }

// --- The exchange ---------------------------------------------------------------------------

void BoxLink::Fail() {
  linkFailed_ = true;
  ClosePort();
}

void BoxLink::Transact(std::uint8_t command, std::uint8_t n) {
  port_.ReadTimeoutMs = 1000;
  // Cleared first, so Expect fails after any exchange that did not complete.
  replyPayload_ = 0;
  if (!port_.PortOpen()) linkFailed_ = true;
  if (linkFailed_) return;
  PutRequestHeader(request_.data(), n, command);
  // Header plus n words: n = 1 gives 8 bytes.
  const int length = 4 * (n + 1);
  if (port_.Write(request_.data(), length) != length) linkFailed_ = true;
  // A restart gets no reply.
  if (!linkFailed_ && command != CMD_RESTART) {
    std::optional<int> words;
    if (port_.Read(reply_.data(), 4) == 4)
      words = CheckReplyHeader(std::span<const std::uint8_t, 4>(reply_.data(), 4), command);
    if (!words || port_.Read(reply_.data() + 4, 4 * *words) != 4 * *words)
      linkFailed_ = true;
    else
      replyPayload_ = 4 * *words;
  }
  // Every failure path ends here, closing the port.
  if (linkFailed_) Fail();
}

bool BoxLink::Expect(int payloadBytes) {
  if (linkFailed_) return false;
  if (replyPayload_ >= payloadBytes) return true;
  Fail();
  return false;
}

// --- Machine operations ---------------------------------------------------------------------

void BoxLink::BoxReset() {
  // The interrupt request is cleared even when the box is gated off.
  IntRequest = false;
  if (FullGate()) Transact(CMD_RESET, 0);
}

void BoxLink::BoxStep() {
  if (FullGate()) Transact(CMD_STEP, 0);
}

void BoxLink::BoxReadState(MachineState& state) {
  if (!FullGate()) return;
  Transact(CMD_READ_STATE, 0);
  if (Expect(kStateReplyBytes)) std::memcpy(state.bytes.data(), Reply() + 4, kStateReplyBytes);
}

void BoxLink::BoxReadEM(ProgramMemory& em) {
  if (!FullGate()) return;
  // EM changes only when every block has arrived: a failed read-back leaves it as it was.
  ProgramMemory read{};
  // 256 entries go in blocks of kBlockEntries, and the gate is checked again before each block, so
  // a failed block stops the loop.
  for (int a = 0; a < 256; a += kBlockEntries) {
    if (!FullGate()) return;
    PutMemoryParam(Request() + 4, a, kBlockEntries);
    Transact(CMD_READ_EM, 1);
    if (!Expect(kBlockEntries)) return;
    std::memcpy(read.data() + a, Reply() + 4, kBlockEntries);
  }
  em = read;
}

void BoxLink::BoxWriteEM(const ProgramMemory& em) {
  if (!FullGate()) return;
  for (int a = 0; a < 256; a += kBlockEntries) {
    if (!FullGate()) return;
    PutMemoryParam(Request() + 4, a, kBlockEntries);
    std::memcpy(Request() + 8, em.data() + a, kBlockEntries);
    // One address word plus kBlockEntries data bytes as words.
    Transact(CMD_WRITE_EM, 1 + kBlockEntries / 4);
  }
}

void BoxLink::BoxWriteUM(const MicroProgram& uM) {
  if (!FullGate()) return;
  for (int a = 0; a < 256; a += kBlockEntries) {
    if (!FullGate()) return;
    PutMemoryParam(Request() + 4, a, kBlockEntries);
    std::uint8_t* data = Request() + 8;
    for (int i = 0; i < kBlockEntries; ++i)
      for (int b = 0; b < 3; ++b) *data++ = static_cast<std::uint8_t>(uM[a + i] >> (8 * b));
    Transact(CMD_WRITE_UM, 1 + 3 * kBlockEntries / 4);
  }
}

void BoxLink::BoxDownload(const MicroProgram& uM, const ProgramMemory& em) {
  // Only readiness is checked here; each write checks the full gate itself.
  if (!boxReady_) return;
  BoxWriteUM(uM);
  BoxWriteEM(em);
  BoxReset();
}

void BoxLink::BoxReadInfo() {
  // Not gated, so that it works during connection before boxReady_ is set.
  Transact(CMD_INFO, 0);
  if (!Expect(kBoxInfoBytes)) return;
  // Expect has ensured kBoxInfoBytes, so the parse yields a value.
  lastInfo_ = *ParseBoxInfo(std::span<const std::uint8_t>(Reply() + 4, replyPayload_));
  boxConfig_ = lastInfo_.config;
  boxFpgaMode_ = lastInfo_.fpgaMode;
  boxController_ = lastInfo_.controller;
}

void BoxLink::BoxRestart() { Transact(CMD_RESTART, 0); }

void BoxLink::BoxIntLine(std::uint32_t level) {
  PutWord(Request() + 4, level);
  Transact(CMD_INT_LINE, 1);
}

void BoxLink::BoxIntPulse() {
  // The pulse drives the line to 0, holds it, then sets it to 1 again.
  BoxIntLine(0);
  std::this_thread::sleep_for(options_.timing.intPulseHold);
  BoxIntLine(1);
}

// --- Connection -----------------------------------------------------------------------------

void BoxLink::ConnectBox() {
  ClosePort();
  const int number = FindBoxPort();
  if (number < 0) {
    linkFailed_ = true;
    return;
  }
  ClosePort();
  OpenPort(number);
  if (linkFailed_) {
    ClosePort();
  } else {
    UpdateBoxFirmware();
    BoxReadInfo();
  }
  // boxReady_ is set only on success and is never cleared here.
  if (!linkFailed_) boxReady_ = true;
}

void BoxLink::Tick() {
  if (linkUp_) {
    // A failed heartbeat read sets linkFailed_, which the next line turns into a lost link.
    if (!control_->Running()) BoxReadInfo();  // heartbeat
    if (!linkFailed_) return;
    ClosePort();
    linkUp_ = false;
    SetSimulation(true);
    control_->LinkLost();
    ShowLinkStatus();
    return;
  }
  if (!options_.backgroundAttempts) {
    ConnectBox();
    ApplyAttempt();
    return;
  }
  if (attempt_.joinable()) {
    // Until the helper sets attemptDone_, ticks during an attempt return without acting.
    if (attemptDone_) WaitForAttempt();
    return;
  }
  // Reset before the thread starts, so a stale true cannot make the next tick join early.
  attemptDone_ = false;
  attempt_ = std::thread([this] {
    ConnectBox();
    attemptDone_ = true;
    if (onAttemptFinished) onAttemptFinished();
  });
}

void BoxLink::WaitForAttempt() {
  if (!attempt_.joinable()) return;
  attempt_.join();
  ApplyAttempt();
}

void BoxLink::ApplyAttempt() {
  if (linkFailed_) {
    linkUp_ = false;
    SetSimulation(true);
    // Cleared so that the next attempt starts without a failure.
    linkFailed_ = false;
  } else {
    linkUp_ = true;
    SetSimulation(false);
  }
  // After a failed attempt the port is closed, and this only marks the link failed again.
  if (!linkFailed_) BoxReadInfo();
  ShowLinkStatus();
}

void BoxLink::ShowLinkStatus() {
  if (linkUp_ && !linkFailed_) {
    const LinkStatus s = ConnectedStatus(boxConfig_, boxFpgaMode_, boxController_);
    // Even a connected box may call for simulation.
    if (s.simulate) SetSimulation(true);
    status_ = s.text;
  } else {
    // Without a link, the configuration values fall back to defaults before the status is shown.
    boxController_ = 0;
    boxFpgaMode_ = 0;
    boxConfig_ = 1;
    SetSimulation(true);
    status_ = kNotConnectedText;
  }
  if (onStatus) onStatus(status_);
}

}  // namespace edumac8
