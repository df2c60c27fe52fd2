// edumac8-cli ins-text and ins-build, and a .UMS source given to --ins: the exact formats of
// their output, errors and warnings, and files left alone when they fail.
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "core/isa/ins_file.h"
#include "core/isa/ums_file.h"
#include "core/isa/ums_writer.h"
#include "core/platform/text_codec.h"

namespace edumac8 {
namespace {

// The .INS bytes of the built-in instruction system, the reference every built file is compared
// against.
std::string DefaultIns() {
  InstructionSystem isa;
  MicroProgram uM{};
  isa.LoadDefaults(uM);
  return EncodeInsFile(isa, uM);
}

TEST_F(CliFixture, TextAndBuildGiveBackTheSameBytes) {
  // --default writes the built-in system as source text to standard output, which must contain no
  // CR.
  const Result text = Cli("ins-text --default");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(text.err.empty());
  EXPECT_EQ(text.out.find('\r'), std::string::npos) << "standard output: UTF-8, LF";
  EXPECT_NE(text.out.find("00H  _FATCH_  ; 实验机占用"), std::string::npos);
  Write("D.UMS", text.out);
  const Result build = Cli("ins-build " + Path("D.UMS") + " " + Path("D.INS"));
  ASSERT_EQ(build.status, 0) << build.err;
  EXPECT_TRUE(build.err.empty()) << "the built-in system draws no warning";
  // Text and then build must reproduce the default .INS byte for byte.
  EXPECT_EQ(ReadWholeFile(Path("D.INS")).value_or(""), DefaultIns());

  // From an .INS file into a file: GB2312 with CR LF, and built back once more.
  ASSERT_EQ(Cli("ins-text " + Path("D.INS") + " " + Path("again.ums")).status, 0);
  // A file output is standard output's text passed through EncodeUmsFile.
  EXPECT_EQ(ReadWholeFile(Path("again.ums")), EncodeUmsFile(text.out));
  ASSERT_EQ(Cli("ins-build " + Path("again.ums") + " " + Path("again.ins")).status, 0);
  EXPECT_EQ(ReadWholeFile(Path("again.ins")).value_or(""), DefaultIns());
}

TEST_F(CliFixture, BuildErrorsNameFileLineAndColumnAndLeaveTheOutput) {
  // EMRX begins at column 10 (four spaces plus "PCOE "), and ORG at column 5 after "14H ". Both
  // errors are listed, the output stays empty, and OUT.INS keeps "precious".
  Write("BAD.UMS", "10H ADD A, R?\r\n    RRD WEN\r\n    PCOE EMRX\r\n14H ORG\r\n");
  Write("OUT.INS", "precious");
  const std::string source = Path("BAD.UMS");
  const Result r = Cli("ins-build " + source + " " + Path("OUT.INS"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, source + ":3:10: 未知的信号 \"EMRX\"\n" + source + ":4:5: \"ORG\" 是保留字\n");
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(ReadWholeFile(Path("OUT.INS")).value_or(""), "precious");
}

TEST_F(CliFixture, BuildWarningsKeepTheExitStatus) {
  // A GB2312 source: the reader takes it as the editor does.
  Write("W.UMS", Utf8ToGb2312("10H NOP ; 中文\n  X=ALU RRD\n"));
  const std::string source = Path("W.UMS");
  const Result r = Cli("ins-build " + source + " " + Path("W.INS"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, source + ":1: 警告: 没有实验机占用的 _FATCH_ 组（00H）\n" + source +
                       ":1: 警告: 没有含 IREN（取指）的微指令，这条指令永远不会结束\n" + source +
                       ":1: 警告: 没有实验机占用的 _INT_ 组（0B8H）\n" + source +
                       ":2: 警告: 数据总线冲突: ALU直通 寄存器值R?\n");
  EXPECT_TRUE(fs::exists(Path("W.INS")));
}

TEST_F(CliFixture, UnreadableInputsAndOverwrites) {
  // Constructed with length 8 so that the NUL byte reaches the file, which then gives a format
  // error.
  Write("NUL.UMS", std::string("10H NOP\0", 8));
  Write("SELF.UMS", "10H NOP\n");
  // A valid .INS whose group 10H is named ORG, a reserved word, so it cannot be written back as
  // source.
  Write("ORG.INS", [] {
    InstructionSystem isa;
    MicroProgram uM{};
    isa.LoadDefaults(uM);
    isa.SetEntry("ORG", 0x10, 0, 0, "");
    return EncodeInsFile(isa, uM);
  }());
  struct Case {
    std::string args, err;
  };
  for (const Case& c : {
           Case{"ins-build " + Path("NONE.UMS") + " " + Path("X.INS"),
                "读文件错误：" + Path("NONE.UMS") + "\n"},
           Case{"ins-build " + Path("NUL.UMS") + " " + Path("X.INS"),
                "文件格式错误：" + Path("NUL.UMS") + "\n"},
           Case{"ins-build " + Path("SELF.UMS") + " " + Path("SELF.UMS"),
                "写文件错误：" + Path("SELF.UMS") + "\n"},
           Case{"ins-text " + Path("NONE.INS"), "读文件错误：" + Path("NONE.INS") + "\n"},
           Case{"ins-text " + Path("ORG.INS") + " " + Path("ORG.INS"),
                "写文件错误：" + Path("ORG.INS") + "\n"},
           Case{"ins-text " + Path("ORG.INS"),
                Path("ORG.INS") + ": 不能写成源文件: 指令组 10H: \"ORG\" 是保留字\n"},
       }) {
    const Result r = Cli(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
  // None of the failed builds may leave X.INS behind.
  EXPECT_FALSE(fs::exists(Path("X.INS")));
  EXPECT_EQ(ReadWholeFile(Path("SELF.UMS")).value_or(""), "10H NOP\n");
}

TEST_F(CliFixture, UmsCommandUsage) {
  // Every one of these argument lists must be rejected with exit 2 and the usage text.
  for (const char* args : {"ins-text", "ins-text a b c", "ins-text --default --default",
                           "ins-text a --bogus", "ins-build a.ums", "ins-build a.ums b c",
                           "ins-build a.ums --default", "ins-build '' b.ins"}) {
    const Result r = Cli(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
}

// Wherever --ins takes an .INS file it takes its source, by the extension in any letter case.
TEST_F(CliFixture, InsOptionTakesTheSource) {
  // "sys.Ums" in mixed case checks that the .UMS extension is matched in any letter case.
  fs::copy_file(fs::path(EDUMAC8_SAMPLES_DIR) / "default.ums", Path("sys.Ums"));
  fs::copy_file(fs::path(EDUMAC8_SAMPLES_DIR) / "loop.asm", Path("loop.asm"));
  Write("D.INS", DefaultIns());
  const std::string program = Path("loop.asm");
  const struct {
    std::string command, output;  // the output file, or empty for standard output
  } cases[] = {
      {"run " + program + " --steps 40 --dump", ""},
      {"asm " + program, Path("loop.bin")},
      {"export um " + Path("um.csv"), Path("um.csv")},
      {"la " + Path("t.vcd") + " " + program, Path("t.vcd")},
      {"vhdl " + dir.string(), Path("EDUMAC8_U.VHD")},
  };
  for (const auto& c : cases) {
    const auto output = [&](const std::string& ins) {
      const Result r = Cli(c.command + " --ins " + ins);
      EXPECT_EQ(r.status, 0) << c.command << ": " << r.err;
      EXPECT_TRUE(r.err.empty()) << c.command << ": " << r.err;
      // Returns standard output, or the written file, or "missing" when the command wrote no file.
      return c.output.empty() ? r.out : ReadWholeFile(c.output).value_or("missing");
    };
    const std::string fromIns = output(Path("D.INS"));
    // The first run's output file is deleted, so the source run must write it anew.
    fs::remove(c.output);
    EXPECT_EQ(output(Path("sys.Ums")), fromIns) << c.command;
  }
  // An unknown signal in the source makes the run fail with its file, line and column, before
  // anything runs.
  Write("BAD.ums", "10H NOP\n  FOO\n");
  const Result bad = Cli("run " + program + " --ins " + Path("BAD.ums"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, Path("BAD.ums") + ":2:3: 未知的信号 \"FOO\"\n");
}

}  // namespace
}  // namespace edumac8
