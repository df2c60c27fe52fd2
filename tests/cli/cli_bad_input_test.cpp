// edumac8-cli given what a careless or hostile user gives it: odd numbers, empty names, files
// that are no files, outputs that cannot be written. It never hangs, crashes or damages files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli/cli_fixture.h"

namespace edumac8 {
namespace {

// Every command runs under a time limit: a hang shows as a failure (status 124), not as a
// test that never ends.
constexpr const char* kLimit = "timeout 60";

// Builds one EQU line of opening parentheses and nothing else. For example, Deep(3) gives "X EQU
// (((" and a newline. The tests use 10000 levels and expect an assembly error, not a crash.
std::string Deep(int levels) { return "X EQU " + std::string(levels, '(') + "\n"; }

TEST_F(CliFixture, NumbersAreDigitsWithinTheirRange) {
  // The program never halts, so only the step limit can end an accepted run. The timeout prefix
  // turns a run that ignores its limit into status 124 rather than a hang.
  Write("P.ASM", "L: JMP L\n");
  const std::string run = "run " + Path("P.ASM");
  // Each option must be rejected with exit 2 and the usage text. The cases are: overflow, one
  // above 100000000, a sign, a blank on either side, hex, trailing letters, an empty value and a
  // missing value.
  for (const char* option :
       {"--steps 99999999999999999999", "--steps 100000001", "--steps -1", "--steps +5",
        "--steps ' 5'", "--steps '5 '", "--steps 0x10", "--steps 5x", "--steps ''",
        "--irq-after 100000001", "--irq-after 1e3", "--irq-after -0", "--irq-after"}) {
    const Result r = Cli(run + " " + option, kLimit);
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << option;
  }
  // Zero, leading zeros, and 100000000 itself are in range, so these must run and exit 0.
  for (const char* option : {"--steps 0", "--steps 007", "--irq-after 100000000 --steps 3"}) {
    const Result r = Cli(run + " " + option, kLimit);
    EXPECT_EQ(r.status, 0) << option << ": " << r.err;
  }
}

TEST_F(CliFixture, AnEmptyNameIsAUsageError) {
  Write("P.ASM", "NOP\n");
  // The tool runs with dir as its working directory. A file that an empty name resolved against it
  // would land in dir and be counted below.
  const std::string cd = std::string(kLimit) + " env --chdir=" + dir.string();
  for (const std::string& args : std::vector<std::string>{
           "asm ''", "run ''", "disasm ''", "ins-save ''", "vhdl ''", "vhdl '' " + Path("P.ASM"),
           "export inst ''", "la '' " + Path("P.ASM"), "run " + Path("P.ASM") + " --ins ''"}) {
    const Result r = Cli(args, cd);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
  std::size_t entries = 0;
  // Cli writes stderr.txt into dir, so that file and P.ASM make two entries. Any further entry was
  // created by a command given an empty name.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 2u) << "only P.ASM and the captured stderr";
}

TEST_F(CliFixture, WhatIsNoPlainFileIsAReadErrorWithoutWaitingOrReading) {
  Write("P.ASM", "NOP\n");
  // Directories, links to /dev/zero and FIFOs with no writer: reading any of them would block or
  // never end. The tool must refuse each one with a read error instead.
  fs::create_directory(Path("DIR.BIN"));
  fs::create_directory(Path("DIR.INS"));
  fs::create_directory(Path("DIR.ASM"));
  fs::create_symlink("/dev/zero", Path("ZERO.BIN"));
  fs::create_symlink("/dev/zero", Path("ZERO.INS"));
  mkfifo(Path("FIFO.INS").c_str(), 0600);
  mkfifo(Path("FIFO.BIN").c_str(), 0600);
  {
    std::ofstream(Path("HUGE.BIN"));
    // The file is sparse and takes no disk space. Its expected message names the size of
    // 2147483648 bytes rather than the path.
    fs::resize_file(Path("HUGE.BIN"), 2147483648u);  // sparse
  }
  struct Case {
    std::string args, message;
  };
  const std::string p = Path("P.ASM");
  for (const Case& c : {
           // Images and .INS files give the read error with the path. A directory given as
           // assembly source is reported by the assembler with its own error 102.
           Case{"run " + Path("DIR.BIN"), "读文件错误：" + Path("DIR.BIN")},
           Case{"disasm " + Path("DIR.BIN"), "读文件错误：" + Path("DIR.BIN")},
           Case{"run " + Path("ZERO.BIN"), "读文件错误：" + Path("ZERO.BIN")},
           Case{"run " + Path("FIFO.BIN"), "读文件错误：" + Path("FIFO.BIN")},
           Case{"run " + Path("HUGE.BIN"), "(2147483648 字节)"},
           Case{"run " + p + " --ins " + Path("DIR.INS"), "读文件错误：" + Path("DIR.INS")},
           Case{"run " + p + " --ins " + Path("ZERO.INS"), "读文件错误：" + Path("ZERO.INS")},
           Case{"run " + p + " --ins " + Path("FIFO.INS"), "读文件错误：" + Path("FIFO.INS")},
           Case{"asm " + Path("DIR.ASM"), "错误 102: 读文件错:  " + Path("DIR.ASM")},
       }) {
    const Result r = Cli(c.args, kLimit);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
}

TEST_F(CliFixture, DeepNestingIsAnAssemblyErrorInEveryCommand) {
  Write("DEEP.ASM", Deep(10000));
  for (const std::string& command :
       std::vector<std::string>{"asm " + Path("DEEP.ASM"), "run " + Path("DEEP.ASM"),
                                "vhdl " + Path("OUT") + " " + Path("DEEP.ASM"),
                                "export trace " + Path("T.CSV") + " " + Path("DEEP.ASM"),
                                "la " + Path("T.VCD") + " " + Path("DEEP.ASM")}) {
    // Every command that assembles first must fail on the same single line of output. The checks
    // after the loop show it created none of its outputs.
    const Result r = Cli(command, kLimit);
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_EQ(r.err, "行: 1, 错误 348: 程序中符号太多\n") << command;
  }
  EXPECT_FALSE(fs::exists(Path("OUT")));
  EXPECT_FALSE(fs::exists(Path("T.CSV")));
  EXPECT_FALSE(fs::exists(Path("T.VCD")));
}

TEST_F(CliFixture, OutputsThatCannotBeWrittenFailTheCommand) {
  Write("P.ASM", "NOP\n");
  Write("P.BIN", "stale");
  fs::create_directory(Path("P.LST"));
  // P.LST is a directory, so the listing cannot be written. The image still keeps its old bytes,
  // "stale".
  Result r = Cli("asm " + Path("P.ASM"), kLimit);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "写文件错误：" + Path("P.LST") + "\n");
  EXPECT_EQ(ReadWholeFile(Path("P.BIN")), "stale");
  fs::remove(Path("P.LST"));
  fs::remove(Path("P.BIN"));
  // This time the image is the unwritable one, and the listing path is free.
  fs::create_directory(Path("P.BIN"));
  r = Cli("asm " + Path("P.ASM"), kLimit);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "写文件错误：" + Path("P.BIN") + "\n");

  Write("SELF.LST", "NOP\n");
  // The listing of SELF.LST would be SELF.LST itself. The command fails and leaves the source text
  // as it was.
  r = Cli("asm " + Path("SELF.LST"), kLimit);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "写文件错误：" + Path("SELF.LST") + "\n");
  EXPECT_EQ(ReadWholeFile(Path("SELF.LST")), "NOP\n");
}

TEST_F(CliFixture, AFullStandardOutputFailsTheCommand) {
  Write("P.ASM", "NOP\n");
  for (const std::string& args :
       std::vector<std::string>{"run " + Path("P.ASM") + " --steps 5",
                                "run " + Path("P.ASM") + " --dump", "disasm " + Path("P.BIN")}) {
    // /dev/full fails every write, so the command succeeds only if it checks its writes to
    // standard output.
    const Result r = Cli(args + " >/dev/full", kLimit);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.err, "写文件错误：标准输出\n") << args;
  }
}

TEST_F(CliFixture, AFileSizeLimitFailsTheSaveAndLeavesNoTemporaryFile) {
  Write("D.INS", "old");
  // The ulimit caps the size of files the tool may write, so the save cannot complete. The old
  // contents of D.INS must survive.
  const Result r = Cli("ins-save " + Path("D.INS"), std::string("ulimit -f 1;") + kLimit);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "写文件错误：" + Path("D.INS") + "\n");
  EXPECT_EQ(ReadWholeFile(Path("D.INS")), "old");
  // rfind with position 0 can only match at the start, so this asserts that no file name in dir
  // begins with ".edumac8-".
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_NE(e.path().filename().string().rfind(".edumac8-", 0), 0u) << e.path();
}

TEST_F(CliFixture, VhdlWritesAllThreeFilesOrNone) {
  Write("P.ASM", "NOP\n");
  fs::create_directory(Path("OUT"));
  std::ofstream(Path("OUT/EDUMAC8_U.VHD")) << "old U";
  // A directory where EDUMAC8.mem belongs makes that one write fail. The existing EDUMAC8_U.VHD
  // keeps "old U", and EDUMAC8_C.VHD is never created.
  fs::create_directory(Path("OUT/EDUMAC8.mem"));
  const Result r = Cli("vhdl " + Path("OUT") + " " + Path("P.ASM"), kLimit);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "写文件错误：" + Path("OUT/EDUMAC8.mem") + "\n");
  EXPECT_EQ(ReadWholeFile(Path("OUT/EDUMAC8_U.VHD")), "old U");
  EXPECT_FALSE(fs::exists(Path("OUT/EDUMAC8_C.VHD")));
  // Directories made for the files go again when they cannot be written; OUT stays.
  const Result limited = Cli("vhdl " + Path("OUT/NEW/SUB") + " " + Path("P.ASM"), "ulimit -f 1;");
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.err, "写文件错误：" + Path("OUT/NEW/SUB/EDUMAC8_U.VHD") + "\n");
  EXPECT_FALSE(fs::exists(Path("OUT/NEW")));
  EXPECT_TRUE(fs::is_directory(Path("OUT")));
}

}  // namespace
}  // namespace edumac8
