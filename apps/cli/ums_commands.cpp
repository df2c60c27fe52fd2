// edumac8-cli ins-text and ins-build: an instruction system as its source (.UMS) and back, and
// a .UMS wherever --ins takes an instruction system.
#include <cstdio>

#include "cli.h"
#include "core/isa/ins_file.h"
#include "core/isa/ums_file.h"
#include "core/isa/ums_writer.h"
#include "core/platform/file_io.h"
#include "core/platform/paths.h"

namespace edumac8::cli {
namespace {

// The words of a command that takes no options but its own.
std::vector<std::string> Operands(const std::vector<std::string>& words,
                                  const std::string& allowedOption) {
  std::vector<std::string> operands;
  for (const std::string& w : words) {
    if (w.empty()) throw UsageError("empty file name");
    if (w.size() > 1 && w[0] == '-' && w != allowedOption) throw UsageError("unknown option " + w);
    operands.push_back(w);
  }
  return operands;
}

// A build's errors, one "FILE:LINE:COLUMN: message" line each.
std::string ErrorLines(const std::string& path, const UmsBuild& build) {
  std::string lines;
  for (const UmsDiagnostic& e : build.errors) {
    if (!lines.empty()) lines += '\n';
    lines += path + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": ";
    lines += e.text;
  }
  return lines;
}

void PrintWarnings(const std::string& path, const UmsBuild& build) {
  for (const UmsDiagnostic& w : build.warnings)
    std::fprintf(stderr, "%s:%d: 警告: %s\n", path.c_str(), w.line, w.text.c_str());
}

// The built system of a source, its warnings printed; its errors fail the command.
UmsBuild BuiltSource(const std::string& path) {
  ErrorOr<UmsBuild> build = BuildUmsFile(path);
  if (!build) throw Failure(ErrorText(build.error()));
  if (!build->ok()) throw Failure(ErrorLines(path, *build));
  PrintWarnings(path, *build);
  return std::move(*build);
}

// A file is never written over the file it is made from.
void RefuseOverwrite(const std::string& input, const std::string& output) {
  if (SameFile(input, output)) throw Failure(ErrorText(Error{ErrorKind::Write, output}));
}

}  // namespace

void LoadInsOption(const std::string& path, Workbench& wb) {
  if (!HasExtension(path, ".UMS")) {
    if (auto error = LoadInsFile(path, wb.isa, wb.machine.uM)) throw Failure(ErrorText(*error));
    return;
  }
  UmsBuild build = BuiltSource(path);
  wb.isa = std::move(build.isa);
  wb.machine.uM = build.uM;
}

int InsTextCommand(const std::vector<std::string>& words) {
  const std::vector<std::string> operands = Operands(words, "--default");
  if (operands.empty() || operands.size() > 2 ||
      (operands.size() == 2 && operands[1] == "--default"))
    throw UsageError("expected FILE.INS or --default, and at most OUT.UMS");
  const std::string& input = operands[0];
  if (operands.size() == 2 && input != "--default") RefuseOverwrite(input, operands[1]);
  InstructionSystem isa;
  MicroProgram uM{};
  if (input == "--default") {
    isa.LoadDefaults(uM);
  } else if (auto error = LoadInsFile(input, isa, uM)) {
    throw Failure(ErrorText(*error));
  }
  const UmsSource source = UmsSourceOf(isa, uM);
  if (source.problem) throw Failure(input + ": 不能写成源文件: " + *source.problem);
  if (operands.size() == 1) {
    std::fwrite(source.text.data(), 1, source.text.size(), stdout);
    return 0;
  }
  if (auto error = SaveUmsFile(operands[1], source.text)) throw Failure(ErrorText(*error));
  return 0;
}

int InsBuildCommand(const std::vector<std::string>& words) {
  const std::vector<std::string> operands = Operands(words, "");
  if (operands.size() != 2) throw UsageError("expected SOURCE.UMS and OUT.INS");
  const std::string &source = operands[0], &output = operands[1];
  RefuseOverwrite(source, output);
  UmsBuild build = BuiltSource(source);
  if (auto error = SaveInsFile(output, build.isa, build.uM)) throw Failure(ErrorText(*error));
  return 0;
}

}  // namespace edumac8::cli
