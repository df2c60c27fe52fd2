// edumac8-cli run --box against the software box.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "link_test_support.h"

namespace edumac8 {
namespace {

struct CliResult {
  int status;
  std::string out;
};

// Runs the CLI through the shell with the device directory set in the environment and stderr
// merged into stdout. It returns the exit code and all text read until the end of the stream.
CliResult RunCli(const std::string& devices, const std::string& args) {
  const std::string command =
      std::string(kBoxDevicesVariable) + "=" + devices + " " + EDUMAC8_CLI + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  // fread returns 0 at end of stream, which ends the loop.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WEXITSTATUS(status), out};
}

// The same program and options run once with the box and once with a device directory that does
// not exist, so no box is found there. Both outputs must match byte for byte, and more than 400
// logged commands show that the box did the work.
TEST(CliBox, RunsOnTheBoxWithTheSimulationsResults) {
  TempDir dir;
  const std::string devices = DevicesDir(dir / "devices");
  BoxProcess box(devices, dir / "box.log", {});
  ASSERT_TRUE(box.Plugged());
  const std::string sample = std::string(EDUMAC8_SAMPLES_DIR) + "/interrupt.asm";
  std::filesystem::copy_file(sample, dir / "interrupt.asm");
  const std::string args = dir / "interrupt.asm" + " --steps 200 --irq-after 30";
  const CliResult onBox = RunCli(devices, "run " + args + " --box");
  const CliResult simulated = RunCli(dir / "none", "run " + args);
  EXPECT_EQ(onBox.status, 0) << onBox.out;
  EXPECT_EQ(onBox.out, simulated.out);
  EXPECT_GT(box.Commands().size(), 400u);
}

// The first line reports the stop as "break at 0AH after N ...". A rerun with --steps N must print
// the same lines after it, so a breakpoint halts the box at the same step count as a plain step
// limit.
TEST(CliBox, BreakpointsStopTheBoxByTheSameRule) {
  TempDir dir;
  const std::string devices = DevicesDir(dir / "devices");
  BoxProcess box(devices, dir / "box.log", {});
  ASSERT_TRUE(box.Plugged());
  const std::string sample = std::string(EDUMAC8_SAMPLES_DIR) + "/loop.asm";
  std::filesystem::copy_file(sample, dir / "loop.asm");
  const std::string source = dir / "loop.asm";
  const CliResult onBox = RunCli(devices, "run " + source + " --break DONE --break 0AH --box");
  ASSERT_EQ(onBox.status, 0) << onBox.out;
  // The box reports PC after the fetch as the instruction's address, as its views show it.
  const std::string prefix = "break at 0AH after ";
  ASSERT_EQ(onBox.out.substr(0, prefix.size()), prefix) << onBox.out;
  const std::size_t end = onBox.out.find(' ', prefix.size());
  const std::string steps = onBox.out.substr(prefix.size(), end - prefix.size());
  EXPECT_NE(onBox.out.find("PC=0A"), std::string::npos) << onBox.out;
  const CliResult counted = RunCli(devices, "run " + source + " --box --steps " + steps);
  EXPECT_EQ(onBox.out.substr(onBox.out.find('\n') + 1), counted.out);
}

// With no box, the run fails with exit status 1 and prints the not-connected text.
TEST(CliBox, NoBoxIsAClearFailure) {
  TempDir dir;
  const CliResult r = RunCli(dir / "none", "run x.bin --box");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("未连接 EDUMAC8 实验仪"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace edumac8
