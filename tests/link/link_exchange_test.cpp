// The exact bytes on the wire, against a scripted peer on a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>

#include "core/platform/file_io.h"
#include "link_test_support.h"

namespace edumac8 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Answers like a current whole-machine box; records every request frame.
class ScriptedPeer {
 public:
  // The slave is made raw so its line discipline passes bytes unchanged. The record names the
  // slave with this process's pid, which TestTrust accepts, and Serve starts only after the record
  // is written.
  explicit ScriptedPeer(const std::string& devicesDir) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
    const std::string slave = ptsname(master_);
    slave_ = open(slave.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    DeviceRecord record{std::string("USB\\VID_1A86&PID_FE0C&REV_6611") + '\0',
                        "USB-SERIAL CH340 (COM10)", slave, getpid()};
    WriteFileAtomic(devicesDir + "/peer.dev", FormatDeviceRecord(record));
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedPeer() {
    // Serve checks stop_ after each poll of at most 20 ms, so join returns soon after this.
    stop_ = true;
    thread_.join();
    close(slave_);
    close(master_);
  }
  std::vector<Bytes> Frames() {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  std::atomic<bool> shortStateReply{false};

 private:
  // Byte 1 of a frame counts the payload words after its four-byte header, so a frame is 4 *
  // (byte1 + 1) bytes; 0x19 = 25 gives 104. Partial frames wait in `input`, several frames from
  // one read are cut one at a time, and each frame is recorded before it is answered.
  void Serve() {
    Bytes input;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      std::uint8_t chunk[2048];
      const ssize_t n = read(master_, chunk, sizeof chunk);
      if (n > 0) input.insert(input.end(), chunk, chunk + n);
      while (input.size() >= 4 && input.size() >= 4u * (input[1] + 1)) {
        const Bytes frame(input.begin(), input.begin() + 4 * (input[1] + 1));
        input.erase(input.begin(), input.begin() + frame.size());
        {
          std::lock_guard lock(mutex_);
          frames_.push_back(frame);
        }
        Answer(frame[2]);
      }
    }
  }
  // The header carries the command and the payload word count. INFO gets a BoxInfo, FW_READ 512
  // zero bytes (128 words), READ_STATE kStateReplyBytes of 0x11, and any other command an empty
  // payload.
  void Answer(std::uint8_t command) {
    Bytes payload;
    std::uint8_t words = 0;
    if (command == CMD_INFO) {
      payload.resize(kBoxInfoBytes);
      PutBoxInfo(std::span<std::uint8_t, kBoxInfoBytes>(payload.data(), kBoxInfoBytes),
                 BoxInfo{1, kCurrentFirmwareVersion, 1, 0, 0});
    } else if (command == CMD_FW_READ) {
      payload.resize(512);
    } else if (command == CMD_READ_STATE) {
      payload.resize(kStateReplyBytes, 0x11);
    }
    words = static_cast<std::uint8_t>(payload.size() / 4);
    if (command == CMD_READ_STATE && shortStateReply) ++words;  // one word never comes
    Bytes reply(4);
    PutReplyHeader(reply.data(), words, command);
    reply.insert(reply.end(), payload.begin(), payload.end());
    if (write(master_, reply.data(), reply.size()) < 0) return;
  }

  int master_ = -1, slave_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Bytes> frames_;
};

TEST(LinkExchange, FramesOnTheWire) {
  LinkRig rig;
  ScriptedPeer peer(rig.Devices());
  rig.link.Tick();
  ASSERT_FALSE(rig.Simulation());
  // The peer's friendly name says COM10, and numbers from 10 on get the "\\.\" prefix.
  EXPECT_EQ(rig.link.PortName(), "\\\\.\\COM10");
  EXPECT_EQ(peer.Frames().size(), 4u);

  MicroProgram uM{};
  // For cell a the bytes from the top down are 0xA5, a, a ^ 0x5A and 255 - a; for a = 0x20 the
  // cell is 0xA5207ADF.
  for (int a = 0; a < 256; ++a) uM[a] = 0xA5000000u | a << 16 | (a ^ 0x5A) << 8 | (255 - a);
  rig.link.BoxWriteUM(uM);
  std::vector<Bytes> frames = peer.Frames();
  ASSERT_EQ(frames.size(), 4u + 8u);
  const Bytes& block = frames[4 + 1];  // the block at 0x20
  ASSERT_EQ(block.size(), 104u);
  // Byte 3 of each expected header is the low byte of bytes 0 to 2 summed: 0x55 + 0x19 + 0x36 =
  // 0xA4, and below 0x55 + 0x31 = 0x86.
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 8),
            (Bytes{0x55, 0x19, 0x36, 0xA4, 0x20, 0x00, 0x00, 0x20}));
  // The 256 cells go out in eight frames of 32 cells each. Each cell takes three bytes, low byte
  // first, and its top byte is not sent, so 0xA5207ADF goes out as DF 7A 20 and a frame is 8 + 32
  // * 3 = 104 bytes.
  for (int i = 0; i < 32; ++i) {
    const std::uint32_t cell = uM[0x20 + i];
    ASSERT_EQ(block[8 + 3 * i], static_cast<std::uint8_t>(cell));
    ASSERT_EQ(block[9 + 3 * i], static_cast<std::uint8_t>(cell >> 8));
    ASSERT_EQ(block[10 + 3 * i], static_cast<std::uint8_t>(cell >> 16));
  }

  rig.link.BoxStep();
  rig.link.IntRequest = true;
  rig.link.BoxReset();
  EXPECT_FALSE(rig.link.IntRequest);
  frames = peer.Frames();
  EXPECT_EQ(frames[frames.size() - 2], (Bytes{0x55, 0x00, 0x31, 0x86}));
  EXPECT_EQ(frames.back(), (Bytes{0x55, 0x00, 0x30, 0x85}));

  // A reply that announces more than arrives fails after the read limit and closes the port.
  peer.shortStateReply = true;
  MachineState state;
  state.bytes.fill(0x77);
  const auto start = std::chrono::steady_clock::now();
  // One announced word never comes, so the read waits out its limit; the bounds put that limit
  // between 1 and 1.5 seconds.
  rig.link.BoxReadState(state);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(1000));
  EXPECT_LT(took, std::chrono::milliseconds(1500));
  EXPECT_TRUE(rig.link.LinkFailedFlag());
  EXPECT_EQ(state.bytes[0], 0x77);  // nothing of the failed reply is taken
  // After the link has failed, later commands must send nothing to the peer.
  const std::size_t sent = peer.Frames().size();
  rig.link.BoxReadInfo();
  rig.link.BoxStep();
  EXPECT_EQ(peer.Frames().size(), sent);
}

TEST(LinkExchange, ResetClearsTheOwedPulseAlsoInSimulation) {
  LinkRig rig;
  rig.link.IntRequest = true;
  rig.link.BoxReset();
  EXPECT_FALSE(rig.link.IntRequest);
}

}  // namespace
}  // namespace edumac8
