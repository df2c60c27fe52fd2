// The experiment guide's start-up and picture costs: reading the largest catalogue the
// records hold, decoding the largest shipped picture, and the memory a huge picture takes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/guide/experiment_reader.h"
#include "core/guide/jpeg_writer.h"
#include "core/guide/picture_decoder.h"
#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"

namespace {

using namespace edumac8;
namespace fs = std::filesystem;

// 64 experiments, each with 64 wiring and 64 operating steps and three text blocks of 50
// lines: every limit of the records reached.
std::string MaximalCatalogue() {
  const std::string line(60, 'x');
  std::string text;
  for (int e = 0; e < kMaxExperiments; ++e) {
    text += "实验定义 = {\r\n  名称 = \"实验 " + std::to_string(e + 1) + " 运算器与标志位\"\r\n";
    text += "  连线 = {\r\n";
    for (int s = 0; s < kMaxSteps; ++s)
      text += std::string(s ? ",\r\n" : "") + "    {" + std::to_string(s % 24) + ", " +
              std::to_string(24 + s % 46) + "}, \"开关接到部件的控制输入，引脚号见电路图\"";
    text += "\r\n  }\r\n  操作 = {\r\n";
    for (int s = 0; s < kMaxSteps; ++s)
      text += std::string(s ? ",\r\n" : "") +
              "    {'1000 0000 0000 0000 0000 0000 1110 1000', "
              "'1000 0000 1111 1111 1111 1111 0001 0111', \"输入开关置 35H，按 CK\"}";
    text += "\r\n  }\r\n";
    for (const char* block : {"要求", "目的", "说明"}) {
      text += std::string("  ") + block + " = {\r\n";
      for (int l = 0; l < kMaxBlockLines; ++l)
        text += "    第 " + std::to_string(l) + " 行 " + line + "\r\n";
      text += "  }\r\n";
    }
    text += "  电路 = \"ALU_SCH.JPG\"\r\n  波形 = \"ALU_WAVE.JPG\"\r\n}\r\n";
  }
  return Utf8ToGb2312(text);
}

void BM_ParseMaximalCatalogue(benchmark::State& state) {
  const std::string file = MaximalCatalogue();
  ExperimentCatalogue catalogue;
  for (auto _ : state) {
    const auto error = ParseExperiments(file, catalogue);
    if (error || catalogue.ExpCount() != kMaxExperiments) state.SkipWithError("not read whole");
    benchmark::DoNotOptimize(catalogue);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["file_kB"] = static_cast<double>(file.size()) / 1024;
}
BENCHMARK(BM_ParseMaximalCatalogue)->Unit(benchmark::kMillisecond);

// The start-up step itself: the file read from a help directory and parsed.
void BM_LoadMaximalCatalogue(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("guide_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "EX.INI", std::ios::binary) << MaximalCatalogue();
  ExperimentCatalogue catalogue;
  for (auto _ : state) {
    if (LoadExperiments(dir.string() + "/", catalogue)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(catalogue);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadMaximalCatalogue)->Unit(benchmark::kMillisecond);

void BM_DecodeLargestShippedPicture(benchmark::State& state) {
  std::string largest, name;
  long pixels = 0;
  for (const auto& entry : fs::directory_iterator(std::string(EDUMAC8_DATA_DIR) + "/JPG")) {
    const std::string bytes = ReadWholeFile(entry.path().string()).value_or("");
    const auto picture = DecodePicture(bytes);
    if (picture && static_cast<long>(picture->width) * picture->height > pixels) {
      pixels = static_cast<long>(picture->width) * picture->height;
      largest = bytes;
      name = entry.path().filename().string();
    }
  }
  if (largest.empty()) {
    state.SkipWithError("no shipped picture");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(DecodePicture(largest));
  state.SetLabel(name);
  state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_DecodeLargestShippedPicture)->Unit(benchmark::kMillisecond);

// A picture of the largest side there is, 8192 x 8192, in soft gradients: as a progressive
// JPEG about as large as a photograph (1 to 2 MB).
std::string HugeJpeg(bool progressive) {
  Picture p;
  p.width = p.height = kMaxPictureSide;
  p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
  for (int y = 0; y < p.height; ++y) {
    std::uint8_t* row = p.Row(y);
    for (int x = 0; x < p.width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>(x >> 5);
      row[3 * x + 1] = static_cast<std::uint8_t>(y >> 5);
      row[3 * x + 2] = static_cast<std::uint8_t>((x + y) >> 6);
    }
  }
  return EncodeJpeg(p, {.quality = 85, .progressive = progressive}).value_or("");
}

struct DecodeCost {
  long peakKiB = 0;  // the decoding process's largest resident size
  int width = 0;     // 0: refused
  int height = 0;
};

// Decodes in a child process, whose peak memory the kernel reports when it ends.
DecodeCost DecodeInChild(const std::string& file, bool decode) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    int size[2] = {0, 0};
    if (decode) {
      if (const auto picture = DecodePicture(file))
        size[0] = picture->width, size[1] = picture->height;
    }
    _exit(write(channel[1], size, sizeof size) == sizeof size ? 0 : 1);
  }
  close(channel[1]);
  int size[2] = {0, 0};
  const bool told = read(channel[0], size, sizeof size) == sizeof size;
  close(channel[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!told) return {};
  return {usage.ru_maxrss, size[0], size[1]};
}

// What decoding an 8192 x 8192 picture costs in memory beyond the process itself, as the
// picture window's decoding does it: /0 progressive, /1 baseline.
void BM_HugePictureMemory(benchmark::State& state) {
  const std::string file = HugeJpeg(state.range(0) == 0);
  if (file.empty()) {
    state.SkipWithError("not encoded");
    return;
  }
  DecodeCost cost, idle;
  for (auto _ : state) {
    idle = DecodeInChild(file, false);
    cost = DecodeInChild(file, true);
  }
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  state.counters["decoding_MB"] = static_cast<double>(cost.peakKiB - idle.peakKiB) / 1024;
  state.counters["width"] = cost.width;
  state.counters["height"] = cost.height;
}
BENCHMARK(BM_HugePictureMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
