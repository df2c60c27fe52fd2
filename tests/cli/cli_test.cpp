// edumac8-cli as a teacher's script would use it: exit codes, messages and output formats.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_fixture.h"
#include "core/isa/ins_file.h"
#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"
#include "support/machine_fixture.h"

namespace edumac8 {
namespace {

TEST_F(CliFixture, UsageErrorsExitTwo) {
  for (const char* args : {"", "frobnicate", "run", "run a.bin --steps x", "run a.bin --bogus",
                           "export nothing out.csv"}) {
    // No arguments, an unknown command, run without a file, a non-numeric step count, an unknown
    // option and an unknown export kind must each exit 2 with the usage text.
    const Result r = Cli(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
}

// The command lines of a usage text, continuation lines joined and blanks collapsed.
std::vector<std::string> CommandLines(const std::string& text) {
  std::vector<std::string> commands;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string joined;
    // Words are rejoined with single spaces, so the indentation and spacing of the two texts
    // cannot differ. For example, "  [--steps  N]" becomes "[--steps N]".
    for (std::string word; words >> word;) joined += (joined.empty() ? "" : " ") + word;
    // Only a line starting "edumac8-cli " opens a command, and only a "[" line continues the last
    // one. Every other line, including headings and prose, is dropped.
    if (joined.starts_with("edumac8-cli "))
      commands.push_back(joined);
    else if (!commands.empty() && joined.starts_with("["))
      commands.back() += " " + joined;
  }
  return commands;
}

TEST_F(CliFixture, TheUsageTextShowsTheCommandsAsTheReadmeDoes) {
  // README.md is found two directory levels above the samples directory.
  const std::string readme =
      ReadWholeFile(std::string(EDUMAC8_SAMPLES_DIR) + "/../../README.md").value_or("");
  const std::size_t block = readme.find("### edumac8-cli\n\n```\n");
  ASSERT_NE(block, std::string::npos);
  // The heading plus the opening fence take 21 bytes. Searching from block + 20 therefore starts
  // at the newline after the opening ``` and finds the closing one.
  const std::size_t end = readme.find("```", block + 20);
  const std::vector<std::string> documented = CommandLines(readme.substr(block, end - block));
  ASSERT_FALSE(documented.empty());
  EXPECT_EQ(CommandLines(Cli("--help").out), documented);
}

TEST_F(CliFixture, BadInputGivesAMessageAndExitOne) {
  // A 100-byte image is short of the 256 bytes an image must have, and the message must mention
  // 256.
  Write("SHORT.BIN", std::string(100, '\0'));
  Write("FOREIGN.INS", "not an instruction system");
  struct Case {
    std::string args, message;
  };
  for (const Case& c :
       {Case{"run " + Path("NONE.BIN"), "读文件错误：" + Path("NONE.BIN")},
        Case{"run " + Path("SHORT.BIN"), "256"}, Case{"disasm " + Path("NONE.BIN"), "读文件错误："},
        Case{"ins-save /nonexistent/dir/X.INS", "写文件错误：/nonexistent/dir/X.INS"},
        Case{"run " + Path("SHORT.BIN") + " --ins " + Path("FOREIGN.INS"),
             "文件格式错误：" + Path("FOREIGN.INS")}}) {
    const Result r = Cli(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
}

TEST_F(CliFixture, FailedAssemblyPrintsTheWorkbenchText) {
  Write("BAD.ASM", "NOP\nNOP\nJMP NOWHERE\n");
  const Result r = Cli("asm " + Path("BAD.ASM"));
  EXPECT_EQ(r.status, 1);
  // The expected message ends in 25 spaces before the newline. No BAD.BIN may be written.
  EXPECT_EQ(r.err, "行: 3, 错误 353: 符号未定义: NOWHERE" + std::string(25, ' ') + "\n");
  EXPECT_FALSE(fs::exists(Path("BAD.BIN")));
}

TEST_F(CliFixture, AsmWritesImageAndListing) {
  Write("OK.asm", "MOV A,#12H\n");
  EXPECT_EQ(Cli("asm " + Path("OK.asm")).status, 0);
  // An image is always 256 bytes whatever the program's length. Output extensions follow the
  // letter case of the source, so OK.asm gives OK.bin and OK.lst.
  EXPECT_EQ(fs::file_size(Path("OK.bin")), 256u);
  EXPECT_TRUE(fs::exists(Path("OK.lst")));
}

TEST_F(CliFixture, DumpIsTheHistoryThenTheMemory) {
  Write("P.ASM", "MOV A,#5\nL: ADD A,#1\nJMP L\n");
  const Result r = Cli("run " + Path("P.ASM") + " --steps 10 --dump");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 12u) << "the reset record, ten steps, the memory";

  test::DefaultMachine d;
  // The expected lines come from a default machine loaded with these bytes and stepped ten times.
  // They match the CLI only if these bytes are what asm makes of P.ASM.
  d.Load({0x7C, 0x05, 0x1C, 0x01, 0xAC, 0x02});
  for (int i = 0; i < 10; ++i) d.m.MicroStep();
  const auto hex = [](const std::uint8_t* bytes, std::size_t n) {
    std::string s;
    char b[3];
    for (std::size_t i = 0; i < n; ++i) {
      std::snprintf(b, sizeof b, "%02X", bytes[i]);
      s += b;
    }
    return s;
  };
  // Each history record prints its first 48 state bytes as 96 hex digits. Record 0 is the reset
  // state before any step.
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(lines[i], hex(d.m.history[i].state.bytes.data(), 48));
  // The last line is "EM " followed by all 256 memory bytes in hex.
  EXPECT_EQ(lines[11], "EM " + hex(d.m.EM.data(), 256));
}

TEST_F(CliFixture, RunPrintsRegistersAndTakesInterrupts) {
  fs::copy_file(fs::path(EDUMAC8_SAMPLES_DIR) / "interrupt.asm", Path("interrupt.asm"));
  const Result r =
      Cli("run " + Path("interrupt.asm") + " --steps 300 --irq-after 30 --irq-after 150");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("R0=02"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("OUT=02"), std::string::npos) << r.out;
}

TEST_F(CliFixture, InsSaveWritesTheDefaultSystem) {
  ASSERT_EQ(Cli("ins-save " + Path("D.INS")).status, 0);
  InstructionSystem isa;
  MicroProgram uM{};
  isa.LoadDefaults(uM);
  EXPECT_EQ(ReadWholeFile(Path("D.INS")).value_or(""), EncodeInsFile(isa, uM));
}

TEST_F(CliFixture, ExportsAndDisassembly) {
  ASSERT_EQ(Cli("export inst " + Path("I.CSV")).status, 0);
  EXPECT_EQ(Lines(*ReadWholeFile(Path("I.CSV"))).size(), 66u);
  Write("T.ASM", "NOP\nNOP\n");
  ASSERT_EQ(Cli("export trace " + Path("T.CSV") + " " + Path("T.ASM") + " --steps 3").status, 0);
  EXPECT_EQ(Lines(*ReadWholeFile(Path("T.CSV"))).size(), 2u + 4u);
  // T.BIN was written by the trace export, which assembled T.ASM beside it.
  const Result d = Cli("disasm " + Path("T.BIN"));
  ASSERT_EQ(d.status, 0);
  const auto lines = Lines(d.out);
  ASSERT_EQ(lines.size(), 256u) << "254 one-byte _FATCH_ op-codes after the two NOPs";
  // Each line shows the address, the byte, and the mnemonic padded to a fixed width.
  EXPECT_EQ(lines[0], "00 E0     NOP    ");
}

}  // namespace
}  // namespace edumac8
