/*
 * Plays the experiment box on a pseudo-terminal. Attach opens the terminal pair and publishes a
 * device record naming the slave side. Serve reads the master side, cuts the bytes into request
 * frames and hands each to Process, which counts and logs the exchange, applies the fault options,
 * then either restarts or runs Execute and sends Reply. Execute works on two in-memory flash
 * images and on the model machine, whose current trace record is what the state and EM reads
 * report. Restart detaches, saves the flash and, after a delay, re-attaches with the run state and
 * version taken from the controller flash header.
 */
#include "software_box.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/isa/default_system.h"
#include "core/link/device_discovery.h"
#include "core/link/firmware_image.h"
#include "core/platform/file_io.h"

namespace edumac8 {
namespace {

// The controller flash has a fixed 64 KiB size. CTRL.BIN is accepted only at exactly this size,
// and CMD_FW_READ masks addresses with 0xFFFF to stay inside it.
constexpr int kControllerFlashBytes = 0x10000;
// Offsets inside the header block: the marker word at 16 and the version word at 24. HeaderValid
// reads the checksum byte at 8.
constexpr int kHeaderMarkerOffset = 16;
constexpr int kHeaderVersionOffset = 24;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Raw mode on the slave side stops echo, line editing and character translation from altering
// binary frames. If the attributes cannot be read, the terminal is left as it is.
void MakeRaw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return;
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
}

std::string AsBytes(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

}  // namespace

// Both flashes start erased, all 0xFF, because block writes can only clear bits. The configuration
// flash size comes from the options, which main has checked.
SoftwareBox::SoftwareBox(SoftwareBoxOptions options)
    : options_(std::move(options)),
      controllerFlash_(kControllerFlashBytes, 0xFF),
      configFlash_(options_.configFlashBytes, 0xFF) {
  machine_.uM = kDefaultMicroProgram;
  machine_.ResetMachine();
  // Opened for appending. If fopen fails, log_ stays null and Log writes nothing.
  if (!options_.logPath.empty()) log_ = std::fopen(options_.logPath.c_str(), "a");
  // The header is adopted only when CTRL.BIN was actually loaded at its full size. Otherwise the
  // run state and version given on the command line stand.
  if (LoadFlash() && HeaderValid()) AdoptHeader();
}

// Detach comes first, so the record disappears before the files are written.
SoftwareBox::~SoftwareBox() {
  Detach();
  SaveFlash();
  if (log_) std::fclose(log_);
}

bool SoftwareBox::Attach() {
  // The usual pseudo-terminal sequence: open the master, grant and unlock it, then ask ptsname for
  // the slave's path. That path becomes the record's device path.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
  const char* name = ptsname(master_);
  if (!name) return false;
  const std::string device = name;
  slave_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return false;
  MakeRaw(slave_);
  // Non-blocking master: the read in Serve never stalls. WriteAll waits on POLLOUT when a write
  // takes nothing.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  DeviceRecord record;
  // A list of NUL-separated strings ending in an extra NUL, built with explicit '\0' characters
  // because a plain literal would stop at the first one.
  record.hardwareIds =
      std::string("USB\\VID_1A86&PID_FE0C&REV_6611") + '\0' + "USB\\VID_1A86&PID_FE0C" + '\0';
  // The friendly name carries options_.com, for example "(COM3)" with the default. Restart may
  // change the number before re-attaching.
  record.friendlyName = "USB-SERIAL CH340 (COM" + std::to_string(options_.com) + ")";
  record.devicePath = device;
  // Names the box, so that a record it could not remove (the box was killed) is known stale
  // before a new terminal takes over its pseudo-terminal's number.
  record.ownerPid = getpid();
  // For example, with the default name the file is DIR/edumac8-box.dev.
  recordPath_ = options_.devicesDir + "/" + options_.recordName + ".dev";
  // Bytes left over from before a restart must not begin a frame on the new terminal.
  input_.clear();
  // Written atomically, so a reader never sees half a record. The write's success is Attach's
  // result.
  return WriteFileAtomic(recordPath_, FormatDeviceRecord(record));
}

// Safe to call twice: it clears recordPath_ and sets both descriptors to -1. The destructor's call
// after a vanishing restart therefore does nothing.
void SoftwareBox::Detach() {
  if (!recordPath_.empty()) ::unlink(recordPath_.c_str());
  recordPath_.clear();
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
}

// Two tests. The marker word must equal the fixed constant. Then the byte sum, modulo 256, of the
// flash from kControllerImageBase up to kApplicationEnd must equal header byte 8; for example, a
// region holding only 0x80 and 0x90 sums to 0x10.
bool SoftwareBox::HeaderValid() const {
  const std::uint8_t* header = controllerFlash_.data() + kHeaderBlockAddress;
  if (GetWord(header + kHeaderMarkerOffset) != 0x12345678) return false;
  std::uint8_t sum = 0;
  for (std::uint32_t a = kControllerImageBase; a < kApplicationEnd; ++a)
    sum = static_cast<std::uint8_t>(sum + controllerFlash_[a]);
  return sum == header[8];
}

// An application that the header block vouches for runs, and reports the header's version.
void SoftwareBox::AdoptHeader() {
  // Overrides whatever --run-state and --version set.
  options_.info.runState = 1;
  options_.info.version =
      GetWord(controllerFlash_.data() + kHeaderBlockAddress + kHeaderVersionOffset);
}

// Like the real box: off the bus for a while, then back with what its flash now says.
void SoftwareBox::Restart() {
  // The record goes first, so the workbench sees the box disappear. Saving next makes the files
  // match the update.
  Detach();
  SaveFlash();
  // Setting vanished_ ends the Serve loop. No record or terminal remains.
  if (options_.vanishAtRestart) {
    vanished_ = true;
    return;
  }
  SleepMs(options_.restartDelayMs);
  // An invalid header changes only the run state, to 0. The version reported before the restart
  // stays.
  if (HeaderValid())
    AdoptHeader();
  else
    options_.info.runState = 0;  // the boot loader runs
  if (options_.restartCom >= 0) options_.com = options_.restartCom;
  // If re-attaching fails, the box ends as if it had vanished.
  if (!Attach()) vanished_ = true;
}

bool SoftwareBox::Serve(const std::atomic<bool>& stop) {
  if (!Attach()) return false;
  std::uint8_t chunk[4096];
  while (!stop && !vanished_) {
    pollfd p{master_, POLLIN, 0};
    // Timeouts and poll errors just loop again, which rechecks the stop flag every 50 ms.
    if (poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::read(master_, chunk, sizeof chunk);
    // A failed or empty read sleeps briefly so the loop does not spin.
    if (n <= 0) {
      SleepMs(5);
      continue;
    }
    input_.insert(input_.end(), chunk, chunk + n);
    // Keeps cutting frames while a whole header is buffered. It stops at once if a restart made
    // the box vanish.
    while (input_.size() >= 4 && !vanished_) {
      const auto header = CheckRequestHeader(std::span<const std::uint8_t, 4>(input_.data(), 4));
      if (!header) {  // not a frame start: resynchronise byte by byte
        input_.erase(input_.begin());
        continue;
      }
      // The header word plus header->words more words. For example, words = 2 gives 12 bytes:
      // header, parameter word, one data word.
      const std::size_t length = 4 * (header->words + 1);
      if (input_.size() < length) break;
      // Zero padding: a command that reads more than its frame carries sees zeros.
      std::vector<std::uint8_t> frame(kMaxFrameBytes + 128, 0);
      std::copy(input_.begin(), input_.begin() + length, frame.begin());
      input_.erase(input_.begin(), input_.begin() + length);
      Process(*header, frame.data());
    }
  }
  return true;
}

// Example line: "05 02 01020304". That is the command, the word count, and the parameter word's
// four bytes in frame order; the parameter word is omitted when words is 0.
void SoftwareBox::Log(const RequestHeader& header, const std::uint8_t* frame) {
  if (!log_) return;
  std::fprintf(log_, "%02X %02X", header.command, header.words);
  if (header.words > 0)
    std::fprintf(log_, " %02X%02X%02X%02X", frame[4], frame[5], frame[6], frame[7]);
  std::fprintf(log_, "\n");
  std::fflush(log_);
}

void SoftwareBox::Process(const RequestHeader& header, const std::uint8_t* frame) {
  // Counted and logged before the stop check, so requests that get no answer still appear in the
  // log and in the count.
  ++exchanges_;
  Log(header, frame);
  // With --stop-after 3, exchanges 1 to 3 are answered and every later one, restarts included, is
  // ignored.
  if (options_.stopAfter >= 0 && exchanges_ > options_.stopAfter) return;
  // A restart gets no reply. The box leaves the bus instead.
  if (header.command == CMD_RESTART) {
    Restart();
    return;
  }
  std::vector<std::uint8_t> payload;
  // The parameter word starts at byte 4 and the data at byte 8. Data bytes are 4 × (words − 1),
  // clamped at 0, so words = 1 or words = 0 gives none.
  Execute(header.command, frame + 4, frame + 8, std::max(0, 4 * (header.words - 1)), payload);
  // The delay falls between executing and replying, so the reply is late but its content is
  // unchanged.
  if (exchanges_ == options_.slowAt) SleepMs(options_.slowReplyMs);
  Reply(header.command, payload);
}

void SoftwareBox::Execute(std::uint8_t command, const std::uint8_t* param, const std::uint8_t* data,
                          int dataBytes, std::vector<std::uint8_t>& payload) {
  // Little-endian addresses. Parameter bytes 00 18 02 give address16 0x1800 and address24
  // 0x021800.
  const std::uint32_t address16 = param[0] | param[1] << 8;
  const std::uint32_t address24 = address16 | param[2] << 16;
  const bool writes = command == CMD_FW_BLOCK_A || command == CMD_FW_BLOCK_B ||
                      command == CMD_CFG_BLOCK_A || command == CMD_CFG_BLOCK_B;
  // A block is never longer than the data that came with it, nor a reply than a frame holds.
  const int limit = writes ? dataBytes : kMaxFrameBytes - 4;
  // The controller length is the 16-bit value in parameter bytes 2 and 3, shared with the top
  // address byte of address24. For example, 40 00 gives 64, capped by the limit.
  const int controllerLength = std::min(param[2] | param[3] << 8, limit);
  // A length byte of 0 stands for 256. Either way the limit caps it.
  const int memoryLength = std::min(param[3] == 0 ? 256 : int{param[3]}, limit);
  // Reads report this snapshot rather than machine_.state. It changes only on reset, step, EM
  // writes and the interrupt line.
  TraceRecord& current = machine_.CurrentRecord;
  switch (command) {
    case CMD_INFO:
      payload.resize(kBoxInfoBytes);
      PutBoxInfo(std::span<std::uint8_t, kBoxInfoBytes>(payload.data(), kBoxInfoBytes),
                 options_.info);
      break;
    case CMD_FW_ERASE: {
      // Masking rounds the address down to a multiple of kControllerPage when that is a power of
      // two. The whole page is then set to erased bytes.
      const std::uint32_t page = address16 & ~(kControllerPage - 1u);
      std::fill_n(controllerFlash_.begin() + page, kControllerPage, 0xFF);
      break;
    }
    case CMD_FW_BLOCK_A:
    case CMD_CFG_BLOCK_A: {
      const int length = command == CMD_FW_BLOCK_A ? controllerLength : memoryLength;
      // Param and data lie next to each other in the frame. This copy therefore holds the
      // parameter word followed by the block bytes.
      pendingBlock_.assign(param, param + 4 + length);
      pendingCommand_ = command;
      break;
    }
    case CMD_FW_BLOCK_B:
    case CMD_CFG_BLOCK_B: {
      // The second half confirms the first; flash programming only clears bits.
      const bool controller = command == CMD_FW_BLOCK_B;
      const int length = controller ? controllerLength : memoryLength;
      std::vector<std::uint8_t>& flash = controller ? controllerFlash_ : configFlash_;
      const std::uint32_t address = controller ? address16 : address24;
      // Confirmed only when the pending A command's code is one below this B command's, and when
      // its size and every byte, parameter word included, match this frame. Otherwise nothing is
      // programmed.
      const bool confirmed = pendingCommand_ == command - 1 &&
                             pendingBlock_.size() == 4u + length &&
                             std::equal(pendingBlock_.begin(), pendingBlock_.end(), param);
      if (confirmed && address + length <= flash.size())
        for (int i = 0; i < length; ++i) flash[address + i] &= data[i];
      // Cleared whether or not the write happened, so each A half pairs with at most one B half.
      pendingBlock_.clear();
      pendingCommand_ = 0;
      break;
    }
    case CMD_FW_READ:
      for (int i = 0; i < controllerLength; ++i)
        payload.push_back(controllerFlash_[(address16 + i) & 0xFFFF]);
      break;
    case CMD_FW_MODE:
      // Parameter byte 0x00 saves the flash files. Any other value does nothing here.
      if (param[0] == 0x00) SaveFlash();
      break;
    case CMD_CFG_ERASE: {
      // Rounds down to a sector start. Sectors reaching past the configuration flash are not
      // erased.
      const std::uint32_t sector = address24 & ~(kConfigSector - 1);
      if (sector + kConfigSector <= configFlash_.size())
        std::fill_n(configFlash_.begin() + sector, kConfigSector, 0xFF);
      break;
    }
    case CMD_CFG_READ:
      for (int i = 0; i < memoryLength; ++i)
        payload.push_back(address24 + i < configFlash_.size() ? configFlash_[address24 + i] : 0xFF);
      break;
    case CMD_RESET:
      // Status and fetch address are cleared after the machine reset. The snapshot follows, so the
      // next state read reflects both.
      machine_.ResetMachine();
      machine_.state[Field::BoxStatus] = machine_.state[Field::BoxFetchAddr] = 0;
      machine_.SnapshotTo(current);
      break;
    case CMD_STEP:
      Step();
      break;
    case CMD_READ_STATE:
      payload.assign(current.state.bytes.begin(), current.state.bytes.begin() + kStateReplyBytes);
      break;
    case CMD_READ_EM:
      // Indexes wrap at 256, so a start of 0xFE reads 0xFE, 0xFF, 0x00 and so on.
      for (int i = 0; i < kBlockEntries; ++i) payload.push_back(current.EM[(param[0] + i) & 0xFF]);
      break;
    case CMD_WRITE_EM:
      for (int i = 0; i < kBlockEntries; ++i)
        machine_.EM[(param[0] + i) & 0xFF] = current.EM[(param[0] + i) & 0xFF] = data[i];
      break;
    case CMD_WRITE_UM:
      for (int i = 0; i < kBlockEntries; ++i)
        machine_.uM[(param[0] + i) & 0xFF] =
            data[3 * i] | data[3 * i + 1] << 8 | data[3 * i + 2] << 16;
      break;
    case CMD_INT_LINE: {
      const std::uint32_t level = GetWord(param);
      // The request line is active low: a falling edge raises the machine's IREQ.
      if (intLine_ != 0 && level == 0) current.state[Field::STATUS] |= status::IREQ;
      intLine_ = level;
      break;
    }
    default:
      break;
  }
}

// One micro-step of the box's machine. The state reports the micro-word just executed (the
// workbench derives the buses and PC indications from it) and BoxStatus: bit 0 an
// instruction fetch, bit 7 a carry jump (ELP, IR & 0x0C = 0) loaded PC, bit 6 a zero jump
// (IR & 0x0C = 4) loaded PC.
void SoftwareBox::Step() {
  // Taken before MicroStep, so word is the micro-word this step executes, at the micro-PC of the
  // current snapshot.
  const std::uint32_t word = machine_.uM[machine_.CurrentRecord.state[Field::uPC]];
  machine_.MicroStep();
  MachineState& s = machine_.state;
  // A PC load counts only when ELP was asserted and the ELPC status bit is clear after the step.
  const bool loaded = Asserted(word, Signal::ELP) && !(s[Field::STATUS] & status::ELPC);
  std::uint8_t boxStatus = machine_.InstrFetched ? 0x01 : 0x00;
  // For example, IR 0x35 masked with 0x0C gives 0x04, so bit 6 is set and bit 7 is not.
  if (loaded && (s[Field::IR] & 0x0C) == 0x00) boxStatus |= 0x80;
  if (loaded && (s[Field::IR] & 0x0C) == 0x04) boxStatus |= 0x40;
  s[Field::BoxStatus] = boxStatus;
  // Only the low byte of InstrAddr is kept, and only on a step that fetched an instruction;
  // otherwise it is 0.
  s[Field::BoxFetchAddr] =
      machine_.InstrFetched ? static_cast<std::uint8_t>(machine_.InstrAddr) : 0;
  // Puts the executed word back into the state before the snapshot, so the state reply shows it.
  machine_.LoadMicroWord(word);
  machine_.SnapshotTo(machine_.CurrentRecord);
}

void SoftwareBox::Reply(std::uint8_t command, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> frame(4 + payload.size());
  // The echo carries echoBits. On the --wrong-echo-at exchange it becomes the next command code
  // kept to six bits, so 0x3F becomes 0x00.
  std::uint8_t echo = command | options_.echoBits;
  if (exchanges_ == options_.wrongEchoAt) echo = static_cast<std::uint8_t>((command + 1) & 0x3F);
  // For example, a 16-byte payload announces 4 words. --short-payload-at makes it 5 while still
  // sending 16 bytes.
  std::uint8_t words = static_cast<std::uint8_t>(payload.size() / 4);
  if (exchanges_ == options_.shortPayloadAt) ++words;
  PutReplyHeader(frame.data(), words, echo);
  // Changed after PutReplyHeader has filled the header, so the checksum byte no longer matches.
  if (exchanges_ == options_.badChecksumAt) ++frame[3];
  std::copy(payload.begin(), payload.end(), frame.begin() + 4);
  WriteAll(frame.data(), frame.size());
}

void SoftwareBox::WriteAll(const std::uint8_t* bytes, std::size_t count) {
  // Stops if the master has been closed.
  for (std::size_t done = 0; done < count && master_ >= 0;) {
    const ssize_t n = ::write(master_, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    pollfd p{master_, POLLOUT, 0};
    if (poll(&p, 1, 1000) <= 0) return;  // nobody reads: the reply is lost, as on a wire
  }
}

bool SoftwareBox::LoadFlash() {
  if (options_.flashDir.empty()) return false;
  const auto controller = ReadWholeFile(options_.flashDir + "/CTRL.BIN");
  // CTRL.BIN is used only at exactly 64 KiB. CFG.BIN is checked separately against the configured
  // size, and its result does not affect the return value.
  const bool loaded = controller && controller->size() == controllerFlash_.size();
  if (loaded) controllerFlash_.assign(controller->begin(), controller->end());
  const auto config = ReadWholeFile(options_.flashDir + "/CFG.BIN");
  if (config && config->size() == configFlash_.size())
    configFlash_.assign(config->begin(), config->end());
  return loaded;
}

void SoftwareBox::SaveFlash() {
  if (options_.flashDir.empty()) return;
  // Each file is replaced atomically. The results are ignored.
  WriteFileAtomic(options_.flashDir + "/CTRL.BIN", AsBytes(controllerFlash_));
  WriteFileAtomic(options_.flashDir + "/CFG.BIN", AsBytes(configFlash_));
}

}  // namespace edumac8
