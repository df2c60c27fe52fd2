// edumac8-cli run --break: where the run stops, how ADDR is written, and what is printed.
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"

namespace edumac8 {
namespace {

struct BreakFixture : CliFixture {
  // Copies a shipped sample into dir, overwriting any earlier copy, so one test may call this
  // repeatedly. Returns the copy's path.
  std::string Sample(const std::string& name) {
    fs::copy_file(fs::path(EDUMAC8_SAMPLES_DIR) / name, Path(name),
                  fs::copy_options::overwrite_existing);
    return Path(name);
  }
  // Returns only the standard output of a loop.asm run; the status and standard error are dropped.
  std::string RunLoop(const std::string& options) {
    return Cli("run " + Sample("loop.asm") + " " + options).out;
  }
};

// The loop head NEXT of loop.asm is at 06H, fetched by the seventh micro-step.
TEST_F(BreakFixture, AnAddressInEveryRadixOrALabel) {
  // A break at 06H must print one header line and then exactly what a plain seven-step run prints.
  const std::string expected = RunLoop("--steps 7");
  // Plain decimal, hex with either suffix case, binary 110B, octal 6O, decimal 6D, and the label
  // in either letter case all name 06H.
  for (const char* addr : {"6", "06H", "6h", "110B", "6O", "6D", "NEXT", "next"}) {
    const Result r = Cli("run " + Sample("loop.asm") + " --break " + addr);
    ASSERT_EQ(r.status, 0) << addr << ": " << r.err;
    EXPECT_EQ(r.out, "break at 06H after 7 micro-steps\n" + expected) << addr;
  }
}

TEST_F(BreakFixture, TheFirstBreakpointReachedStopsTheRun) {
  // DONE is given first, yet NEXT is reached first, at step 7, so it stops the run. The order of
  // the options does not decide which breakpoint wins.
  const auto first = Lines(RunLoop("--break DONE --break NEXT --break HALT"));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0], "break at 06H after 7 micro-steps");
  // Address 00H is fetched by the very first micro-step, so the run stops after 1.
  EXPECT_EQ(Lines(RunLoop("--break 0"))[0], "break at 00H after 1 micro-steps");
}

TEST_F(BreakFixture, StepsRunOutBeforeTheBreakpoint) {
  // Six steps end before NEXT is fetched, so no break line appears and the output equals a plain
  // six-step run.
  EXPECT_EQ(RunLoop("--steps 6 --break NEXT"), RunLoop("--steps 6"));
}

TEST_F(BreakFixture, DumpEndsAtTheStoppingMicroStep) {
  const auto stopped = Lines(RunLoop("--break NEXT --dump"));
  const auto counted = Lines(RunLoop("--steps 7 --dump"));
  // Nine lines means no break line is printed with --dump. The output matches the seven-step dump
  // line for line.
  ASSERT_EQ(stopped.size(), 9u) << "the reset record, seven steps, the memory";
  EXPECT_EQ(stopped, counted);
}

TEST_F(BreakFixture, ABreakpointInTheInterruptRoutine) {
  const std::string source = Sample("interrupt.asm");
  const Result r = Cli("run " + source + " --irq-after 30 --break 0E3H");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  const std::string prefix = "break at E3H after ";
  ASSERT_EQ(lines[0].substr(0, prefix.size()), prefix);
  const std::string steps =
      lines[0].substr(prefix.size(), lines[0].find(' ', prefix.size()) - prefix.size());
  // The routine can only be entered after the interrupt raised at step 30, so the count must
  // exceed 30.
  EXPECT_GT(std::stoi(steps), 30);
  // The same machine as a run of that many steps, inside the routine.
  const Result counted = Cli("run " + source + " --irq-after 30 --steps " + steps);
  EXPECT_EQ(lines[1] + "\n" + lines[2] + "\n", counted.out);
  // PC=E4 with IACK=1 shows the stop came inside the acknowledged interrupt routine, after the
  // byte at E3H was fetched.
  EXPECT_NE(lines[1].find("PC=E4"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("IACK=1"), std::string::npos) << lines[2];
}

TEST_F(BreakFixture, BadAddressesAreUsageErrorsAndUnknownLabelsInputErrors) {
  const std::string source = Sample("loop.asm");
  fs::copy_file(fs::path(EDUMAC8_SAMPLES_DIR) / "loop.asm", Path("L.ASM"));
  // This writes L.BIN beside L.ASM, giving the image the checks below run.
  ASSERT_EQ(Cli("asm " + Path("L.ASM")).status, 0);
  struct Case {
    std::string args, message;
  };
  // 100H does not fit a byte, G is not a hex digit, and 2 is not a binary digit. A label with an
  // image needs a source to resolve it.
  for (const Case& c : {Case{"run " + source + " --break 100H", "'100H'"},
                        Case{"run " + source + " --break 0GH", "'0GH'"},
                        Case{"run " + source + " --break 12B", "'12B'"},
                        Case{"run " + source + " --break", "--break needs a value"},
                        Case{"run " + Path("L.BIN") + " --break NEXT", "needs a SOURCE"}}) {
    const Result r = Cli(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << c.args;
  }
  // A label the source lacks is a fault of the input: its message alone.
  const Result unknown = Cli("run " + source + " --break NOWHERE");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "--break: unknown label 'NOWHERE'\n");
  // An image takes numbers.
  EXPECT_EQ(Lines(Cli("run " + Path("L.BIN") + " --break 06H").out)[0],
            "break at 06H after 7 micro-steps");
}

}  // namespace
}  // namespace edumac8
