// Device records and boxes that are not what they claim: FIFOs and files among the records,
// records of others and records naming files or the user's other terminals, a box killed
// with its record left behind, a box that stops answering or dies in the middle of a firmware
// update.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>

#include <future>

#include "core/link/firmware_image.h"
#include "core/link/serial_port.h"
#include "link_test_support.h"

namespace edumac8 {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The trailing NUL is added explicitly because a std::string built from a literal drops it; the
// PortRules test shows that only the text before the first NUL is matched.
const std::string kBoxIds = std::string("USB\\VID_1A86&PID_FE0C&REV_6611") + '\0';

// WriteBytes truncates, so writing the same path again replaces the record. The default pid 0
// parses as a record without an owner.
void WriteRecord(const std::string& path, const std::string& device, long pid = 0) {
  WriteBytes(path, FormatDeviceRecord({kBoxIds, "USB-SERIAL CH340 (COM5)", device, pid}));
}

// A process id that no process has any longer.
pid_t DeadPid() {
  // The child exits at once and waitpid reaps it, so no zombie keeps the number: a record carrying
  // it names an owner that is gone.
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// Of five entries only a.dev, a small regular file, may count. The FIFO, the symlink to an
// otherwise valid record, the directory and the 1 GiB (1u << 30 bytes) sparse file must all be
// passed over.
TEST(HostileDevices, DiscoveryReadsOnlySmallRegularRecords) {
  TempDir dir;
  Terminal held;
  const std::string devices = DevicesDir(dir / "devices");
  WriteRecord(devices + "/a.dev", held.Path(), getpid());
  // Opening a FIFO for reading blocks until a writer appears, so a discovery that opened it would
  // hang.
  ASSERT_EQ(mkfifo((devices + "/b.dev").c_str(), 0600), 0);
  WriteRecord(dir / "elsewhere.txt", held.Path(), getpid());
  fs::create_symlink(dir / "elsewhere.txt", devices + "/c.dev");
  fs::create_directory(devices + "/d.dev");
  {
    std::ofstream(devices + "/e.dev");
    fs::resize_file(devices + "/e.dev", 1u << 30);  // sparse
  }
  // Discovery runs on its own thread, so a hang on the FIFO shows up as a five-second timeout
  // instead of a stuck test.
  auto listed =
      std::async(std::launch::async, [&] { return PublishedDevices(devices, TestTrust()); });
  if (listed.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    std::ofstream(devices + "/b.dev").close();  // lets the blocked reader go
    listed.wait();
    FAIL() << "discovery waited on a FIFO";
  }
  const std::vector<DeviceRecord> found = listed.get();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].devicePath, held.Path());
}

// The owner pid survives a format and parse round trip, and 0 parses as no owner. An appended Pid
// line that is empty, zero, signed, has trailing letters or a leading space, or is as large as
// 99999999 or 4194305 (2^22 + 1) makes the whole record invalid.
TEST(HostileDevices, RecordsNameTheirOwnerByProcessId) {
  DeviceRecord parsed;
  ASSERT_TRUE(
      ParseDeviceRecord(FormatDeviceRecord({kBoxIds, "B (COM3)", "/dev/pts/4", 4242}), parsed));
  EXPECT_EQ(parsed.ownerPid, 4242);
  const std::string base = FormatDeviceRecord({kBoxIds, "B (COM3)", "/dev/pts/4", 0});
  EXPECT_TRUE(ParseDeviceRecord(base, parsed));
  EXPECT_EQ(parsed.ownerPid, 0);
  for (const char* pid : {"", "0", "-1", "+5", "12a", " 7", "99999999", "4194305"})
    EXPECT_FALSE(ParseDeviceRecord(base + "Pid=" + pid + "\n", parsed)) << pid;
}

// One record is owned by this live process and two by a reaped pid. The user's stale record is
// skipped and deleted. When run as root, foreign.dev belongs to uid 65534 and must be skipped but
// kept.
TEST(HostileDevices, AStaleRecordIsSkippedAndOnlyTheOwnersIsRemoved) {
  TempDir dir;
  Terminal held;
  const std::string devices = DevicesDir(dir / "devices");
  WriteRecord(devices + "/live.dev", held.Path(), getpid());
  WriteRecord(devices + "/stale.dev", "/dev/pts/3", DeadPid());
  WriteRecord(devices + "/foreign.dev", "/dev/pts/4", DeadPid());
  const bool superuser = geteuid() == 0;
  if (superuser) {
    // Only root can give a file to another uid. Without root, foreign.dev stays the user's own
    // stale record, and whether it is removed is not checked.
    ASSERT_EQ(chown((devices + "/foreign.dev").c_str(), 65534, 65534), 0);
  }
  const std::vector<DeviceRecord> found = PublishedDevices(devices, TestTrust());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].devicePath, held.Path());
  EXPECT_FALSE(fs::exists(devices + "/stale.dev"));
  if (superuser) {
    EXPECT_TRUE(fs::exists(devices + "/foreign.dev")) << "another user's record";
  }
}

// Records that would hand the link one of the user's own terminals, or that somebody else
// could have written: none is taken, and the terminal stays as it was.
TEST(HostileDevices, RecordsOfOthersAndTheUsersOtherTerminalsAreRefused) {
  TempDir dir;
  const std::string devices = DevicesDir(dir / "devices");
  BoxProcess box(devices, dir / "box.log", {});
  ASSERT_TRUE(box.Plugged());
  Terminal terminal;  // opened after the box started, which therefore does not share it
  ASSERT_FALSE(terminal.Path().empty());
  // Captured now so that the end of the test can show that no forged record made the link change
  // this terminal.
  const auto mode = terminal.Mode();
  DeviceRecord published;
  ASSERT_TRUE(ParseDeviceRecord(ReadBytes(box.RecordPath()), published));
  ASSERT_EQ(PublishedDevices(devices).size(), 1u) << "the box itself is found";

  // Each forged record below replaces the previous one in forged.dev. Discovery must still return
  // exactly one record, carrying the box's device path.
  const auto onlyTheBox = [&](const char* what) {
    const std::vector<DeviceRecord> found = PublishedDevices(devices);
    EXPECT_EQ(found.size(), 1u) << what;
    for (const DeviceRecord& d : found) EXPECT_EQ(d.devicePath, published.devicePath) << what;
  };
  // The box's process id with a terminal whose other side the box does not hold.
  WriteRecord(devices + "/forged.dev", terminal.Path(), published.ownerPid);
  onlyTheBox("a terminal the box does not hold");
  // A live process of the user that is no box, holding the terminal's other side.
  WriteRecord(devices + "/forged.dev", terminal.Path(), getpid());
  onlyTheBox("a process that is no box");
  WriteRecord(devices + "/forged.dev", terminal.Path());
  onlyTheBox("a terminal without an owner");
  fs::remove(devices + "/forged.dev");

  // A directory that others may write: nothing in it counts.
  fs::permissions(devices, fs::perms::others_write | fs::perms::group_write, fs::perm_options::add);
  EXPECT_TRUE(PublishedDevices(devices).empty()) << "a directory others may write";
  // The directory goes back to owner-only access (0700), so the root-only checks below test
  // ownership alone.
  fs::permissions(devices, fs::perms::owner_all, fs::perm_options::replace);
  if (geteuid() == 0) {
    // The record and then the directory are given to uid 65534 in turn. The record returns to root
    // in between, so each check has a single cause.
    ASSERT_EQ(chown(box.RecordPath().c_str(), 65534, 65534), 0);
    EXPECT_TRUE(PublishedDevices(devices).empty()) << "another user's record";
    ASSERT_EQ(chown(box.RecordPath().c_str(), 0, 0), 0);
    ASSERT_EQ(chown(devices.c_str(), 65534, 65534), 0);
    EXPECT_TRUE(PublishedDevices(devices).empty()) << "another user's directory";
  }
  EXPECT_EQ(terminal.Mode(), mode);
  EXPECT_EQ(terminal.Received(), "");
}

TEST(HostileDevices, AClosedPortHasTheSettingsItHadBefore) {
  Terminal terminal;
  const auto mode = terminal.Mode();
  SerialPort port;
  port.Open(terminal.Path(), std::chrono::milliseconds(0));
  ASSERT_TRUE(port.HandleValid());
  EXPECT_NE(terminal.Mode(), mode) << "raw while the link uses it";
  // LF, CR and DEL are bytes that a cooked terminal's output processing may change. They must
  // reach the other side unchanged, and Close must restore the earlier settings.
  const std::uint8_t frame[] = {0x01, 0x0A, 0x0D, 0x7F};
  EXPECT_EQ(port.Write(frame, 4), 4);
  port.Close();
  EXPECT_EQ(terminal.Mode(), mode);
  EXPECT_EQ(terminal.Received(), std::string("\x01\x0A\x0D\x7F", 4)) << "written as it was";
}

TEST(HostileDevices, TheLinkOpensNothingButTerminals) {
  TempDir outside;
  const std::string file = outside / "precious.txt";
  const std::string fifo = outside / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // With this reader open, a writer can open the FIFO, so any frame the link sent would be
  // readable here. O_NONBLOCK makes the read return at once when nothing is there.
  const int fifoReader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The targets are a regular file, a FIFO, a character device that is no terminal, and the
  // temporary directory itself (outside / ""). A fresh rig is used for each target.
  for (const std::string& target : {file, fifo, std::string("/dev/null"), outside / ""}) {
    SCOPED_TRACE(target);
    WriteBytes(file, "precious bytes");
    LinkRig rig;
    WriteRecord(rig.Devices() + "/box.dev", target);
    rig.link.Tick();
    EXPECT_EQ(rig.link.StatusText(), kNotConnectedText);
    EXPECT_TRUE(rig.Simulation());
    EXPECT_EQ(ReadBytes(file), "precious bytes");
    char byte;
    EXPECT_LE(read(fifoReader, &byte, 1), 0) << "a request frame went into the FIFO";
  }
  close(fifoReader);
}

TEST(HostileDevices, APortNumberIsNoPath) {
  TempDir dir;
  // The file is named the way PortNameOf(7) names the port, so opening "COM7" as a relative path
  // would reach it.
  WriteBytes(dir / "COM7", "precious bytes");
  const fs::path before = fs::current_path();
  fs::current_path(dir.path);
  LinkRig rig;
  rig.link.OpenPort(7);  // never found by discovery
  rig.link.Transact(CMD_INFO, 0);
  fs::current_path(before);
  EXPECT_TRUE(rig.link.LinkFailedFlag());
  EXPECT_EQ(ReadBytes(dir / "COM7"), "precious bytes");
}

// The record's owner pid has been reaped, yet the record names a live terminal that this test
// holds. The link must neither open the terminal nor leave the record behind.
TEST(HostileDevices, AStaleRecordNeverReachesTheTerminalThatTookItsNumber) {
  LinkRig rig;
  Terminal terminal;
  ASSERT_FALSE(terminal.Path().empty());
  const std::string record = rig.Devices() + "/edumac8-box.dev";
  WriteRecord(record, terminal.Path(), DeadPid());
  const auto mode = terminal.Mode();
  rig.link.Tick();
  EXPECT_EQ(rig.link.StatusText(), kNotConnectedText);
  EXPECT_EQ(terminal.Mode(), mode) << "the terminal was put into raw mode";
  EXPECT_EQ(terminal.Received(), "");
  EXPECT_FALSE(fs::exists(record));
}

TEST(HostileDevices, ABoxKilledOutrightLeavesNothingTheLinkWouldUse) {
  LinkRig rig;
  auto box = rig.StartBox();
  ASSERT_TRUE(box);
  DeviceRecord published;
  ASSERT_TRUE(ParseDeviceRecord(ReadBytes(box->RecordPath()), published));
  box->Signal(SIGKILL);
  ASSERT_TRUE(fs::exists(box->RecordPath())) << "a killed box cannot remove its record";
  // A new terminal (a tab of a terminal program) takes the freed pseudo-terminal number.
  std::vector<std::unique_ptr<Terminal>> terminals;
  const Terminal* reused = nullptr;
  // Up to 64 new pseudo-terminals are opened and kept open until one gets the dead box's device
  // path. Keeping them all open stops their numbers from being freed again.
  for (int i = 0; i < 64 && !reused; ++i) {
    terminals.push_back(std::make_unique<Terminal>());
    if (terminals.back()->Path() == published.devicePath) reused = terminals.back().get();
  }
  // Whether the system reuses the number is outside the test's control, so the test is skipped
  // rather than failed.
  if (!reused) GTEST_SKIP() << "the system did not hand out " << published.devicePath << " again";
  const auto mode = reused->Mode();
  rig.link.Tick();
  EXPECT_EQ(rig.link.StatusText(), kNotConnectedText);
  EXPECT_EQ(reused->Mode(), mode);
  EXPECT_EQ(reused->Received(), "");
  EXPECT_FALSE(fs::exists(box->RecordPath()));
}

TEST(HostileDevices, TheBoxRemovesItsRecordWhenItIsStopped) {
  // One fresh box and directory per signal. Each signal must make the box exit normally with
  // status 0 and remove its record.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    BoxProcess box(DevicesDir(dir / "devices"), dir / "box.log", {});
    ASSERT_TRUE(box.Plugged());
    DeviceRecord published;
    ASSERT_TRUE(ParseDeviceRecord(ReadBytes(box.RecordPath()), published));
    EXPECT_GT(published.ownerPid, 0);
    const int status = box.Signal(signal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(fs::exists(box.RecordPath()));
  }
}

// The firmware update with the real restart wait, against a box running its boot loader.
struct RealTimingUpdate {
  // Declared before wb, because members are built in declaration order and wb's initializer passes
  // dir to Options.
  TempDir dir;
  TestHost host;
  Workbench wb;
  BoxLink& link;
  explicit RealTimingUpdate(bool background)
      : wb(host, std::make_unique<BoxLink>(Options(dir, background))),
        link(static_cast<BoxLink&>(*wb.box)) {
    link.Attach(wb.control);
    // A controller image of kControllerImageBytes random bytes from seed 7, and a configuration
    // image of 5 pages (1280 bytes) declaring 2 sectors, from seed 9.
    WriteBytes(dir / "FIRMWARE/BOXCTRL.BIN", RandomBytes(kControllerImageBytes, 7));
    WriteBytes(dir / "FIRMWARE/BOXCFG.BIN", ConfigImage(5, 2, 9));
  }
  static LinkOptions Options(const TempDir& dir, bool background) {
    LinkOptions options = TestLinkOptions(dir, background);
    // Replaces the short waits of TestLinkOptions (250 ms restart, 50 ms open retry, 5 ms pulse
    // hold) with the default LinkTiming.
    options.timing = LinkTiming{};
    return options;
  }
  std::unique_ptr<BoxProcess> StartBox(std::vector<std::string> faults) {
    std::vector<std::string> options = {"--run-state", "0", "--version", "0"};
    options.insert(options.end(), faults.begin(), faults.end());
    auto box = std::make_unique<BoxProcess>(dir / "devices", dir / "box.log", options);
    return box->Plugged() ? std::move(box) : nullptr;
  }
};

TEST(HostileDevices, AnUpdateEndsAtTheFirstExchangeTheBoxLeavesUnanswered) {
  RealTimingUpdate rig(false);
  // Without background attempts, Tick returns only when the attempt is over, so `took` spans the
  // whole update.
  auto box = rig.StartBox({"--stop-after", "6"});
  ASSERT_TRUE(box);
  const auto start = Clock::now();
  rig.link.Tick();
  const auto took = Clock::now() - start;
  EXPECT_EQ(rig.link.StatusText(), kNotConnectedText);
  EXPECT_EQ(box->Log().size(), 7u) << "nothing is sent after the unanswered seventh request";
  EXPECT_LT(took, std::chrono::seconds(3)) << "one time limit, no restart waits";
}

TEST(HostileDevices, ABoxKilledDuringAnUpdateEndsTheAttemptAtOnce) {
  RealTimingUpdate rig(true);
  // The two-second limit after the kill is far below 20000 ms, so the attempt must end on the dead
  // box, not by waiting out the slow reply.
  auto box = rig.StartBox({"--slow-at", "6", "--slow-ms", "20000"});
  ASSERT_TRUE(box);
  const std::string record = box->RecordPath();
  rig.link.Tick();
  // Polls the log every 10 ms, for up to five seconds, until six requests have arrived.
  for (auto end = Clock::now() + std::chrono::seconds(5);
       box->Log().size() < 6 && Clock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(box->Log().size(), 6u);
  box->Signal(SIGKILL);
  const auto killed = Clock::now();
  rig.link.WaitForAttempt();
  EXPECT_LT(Clock::now() - killed, std::chrono::seconds(2));
  EXPECT_EQ(rig.link.StatusText(), kNotConnectedText);
  EXPECT_TRUE(rig.wb.control.Simulation());
  rig.link.Tick();  // the next attempt finds only the dead box's record, and removes it
  rig.link.WaitForAttempt();
  EXPECT_EQ(rig.link.StatusText(), kNotConnectedText);
  EXPECT_FALSE(fs::exists(record));
}

}  // namespace
}  // namespace edumac8
