// The instruction-system source at its largest: every one of the 64 groups an instruction with
// four micro-words, many of them with a high byte of their own, and a comment of 80 bytes.
// Building it and writing it must each stay within 5 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "core/isa/ins_file.h"
#include "core/isa/ums_file.h"
#include "core/isa/ums_reader.h"
#include "core/isa/ums_writer.h"
#include "core/platform/text_codec.h"

namespace {

using namespace edumac8;

struct FullSystem {
  InstructionSystem isa;
  MicroProgram uM{};
  FullSystem() {
    std::mt19937 random(64);
    isa.MakeAllUndefined();
    std::string comment;
    for (int i = 0; i < 40; ++i) comment += "微";  // 80 bytes in GB2312
    for (int g = 0; g < kEntries; ++g) {
      isa.SetEntry("MNEMONIC" + std::to_string(g), static_cast<std::uint8_t>(4 * g), g % 6,
                   (g / 6) % 6, Utf8ToGb2312(comment));
      for (int c = 0; c < 4; ++c) uM[4 * g + c] = random() & (c % 2 ? 0xFFFFFFFFu : 0x00FFFFFFu);
    }
    isa.RebuildDerived();
  }
};

void BM_BuildFullSource(benchmark::State& state) {
  const FullSystem system;
  const std::string text = WriteUms(system.isa, system.uM);
  for (auto _ : state) {
    const UmsBuild built = BuildUms(text);
    if (!built.ok()) state.SkipWithError("the source does not build");
    benchmark::DoNotOptimize(built);
  }
  state.counters["source_kB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_BuildFullSource)->Unit(benchmark::kMillisecond);

void BM_WriteFullSource(benchmark::State& state) {
  const FullSystem system;
  for (auto _ : state) benchmark::DoNotOptimize(WriteUms(system.isa, system.uM));
}
BENCHMARK(BM_WriteFullSource)->Unit(benchmark::kMillisecond);

// What ins-text does before it writes: the source, built once more and compared, as GB2312.
void BM_TextCommandWork(benchmark::State& state) {
  const FullSystem system;
  for (auto _ : state) {
    const UmsSource source = UmsSourceOf(system.isa, system.uM);
    if (source.problem) state.SkipWithError("the source does not give the system back");
    benchmark::DoNotOptimize(EncodeUmsFile(source.text));
  }
}
BENCHMARK(BM_TextCommandWork)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
