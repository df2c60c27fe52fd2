// The sample programs a student opens first: each one assembles and gives its documented
// result.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/machine/step_sequence.h"
#include "core/workbench/workbench.h"
#include "support/recording_host.h"

namespace edumac8 {
namespace {

struct Expect {
  Field field;
  std::uint8_t value;
};

struct Sample {
  const char* file;
  int steps;
  std::vector<int> interruptsAfter;
  std::vector<Expect> registers;
  std::vector<std::pair<int, std::uint8_t>> memory;
};

class Samples : public ::testing::TestWithParam<Sample> {};

TEST_P(Samples, AssembleAndRunToTheirResult) {
  const Sample& s = GetParam();
  // The work directory is named by process id, so separate test processes never share one. The
  // workbench opens a copy of the sample, never the shipped file itself.
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("samples_" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  const std::filesystem::path source = work / s.file;
  std::filesystem::copy_file(std::filesystem::path(EDUMAC8_SAMPLES_DIR) / s.file, source,
                             std::filesystem::copy_options::overwrite_existing);

  test::RecordingHost host;
  Workbench wb(host);
  wb.source.SetPath(source.string());
  ASSERT_TRUE(wb.Make()) << wb.assembler.ErrorText();
  StopRules rules;
  rules.maxSteps = s.steps;
  rules.interruptsAfter.assign(s.interruptsAfter.begin(), s.interruptsAfter.end());
  StepSequence steps(wb.control.Stepper(), std::move(rules));
  // Step returns a StopReason and any other reason is stepped past. The loop ends only when Step
  // reports StepLimit, so each sample runs its full count of micro-steps.
  while (steps.Step() != StopReason::StepLimit) {
  }
  // Called once, after the last step and before any check reads wb.machine.
  wb.control.Stepper().SyncLiveRecords();
  for (const Expect& e : s.registers)
    EXPECT_EQ(wb.machine.state[e.field], e.value) << s.file << " field " << int(e.field);
  for (const auto& [address, value] : s.memory)
    EXPECT_EQ(wb.machine.EM[address], value) << s.file << " address " << address;
  std::filesystem::remove_all(work);
}

// Only interrupt.asm gets interrupts, raised after 30 and after 150 of its 300 micro-steps. The
// name generator keeps the file name up to its first dot, so loop.asm runs as
// Shipped/Samples.AssembleAndRunToTheirResult/loop.
INSTANTIATE_TEST_SUITE_P(
    Shipped, Samples,
    ::testing::Values(
        Sample{"arith.asm", 120, {}, {{Field::OUT, 0xAA}}, {{0x44, 0x10}, {0x45, 0x18}}},
        Sample{"loop.asm", 400, {}, {{Field::OUT, 0x0F}, {Field::R2, 0x0F}, {Field::R0, 0x35}}, {}},
        Sample{"call.asm", 60, {}, {{Field::OUT, 0x1C}, {Field::R3, 0x0E}}, {}},
        Sample{"interrupt.asm", 300, {30, 150}, {{Field::OUT, 2}, {Field::R0, 2}}, {}},
        Sample{"io.asm", 40, {}, {{Field::OUT, 0x7F}, {Field::A, 0x7F}}, {}}),
    [](const auto& info) {
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace edumac8
