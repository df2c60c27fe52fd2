// The subcommands of edumac8-cli.
#include <cstdio>

#include "cli.h"
#include "core/isa/csv_export.h"
#include "core/isa/disassembler.h"
#include "core/isa/ins_file.h"
#include "core/platform/file_io.h"
#include "core/platform/paths.h"

namespace edumac8::cli {
namespace {

// Exactly one positional word, otherwise a usage error naming what was expected.
const std::string& OnePath(const Args& args, const char* what) {
  if (args.positional.size() != 1) throw UsageError(std::string("expected ") + what);
  return args.positional[0];
}

// Two uppercase hex digits per byte, with no separators: {0x0A, 0xF3} gives "0AF3".
std::string HexBytes(const std::uint8_t* bytes, std::size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

// Each register is printed as two hex digits in table order, followed by a line of the carry,
// zero, IREQ and IACK bits as 0 or 1.
void PrintRegisters(const MachineState& s) {
  // clang-format off
  static constexpr struct { const char* name; Field field; } kRegisters[] = {
      {"A", Field::A},   {"W", Field::W},     {"R0", Field::R0},   {"R1", Field::R1},
      {"R2", Field::R2}, {"R3", Field::R3},   {"PC", Field::PC},   {"uPC", Field::uPC},
      {"IR", Field::IR}, {"ST", Field::ST},   {"MAR", Field::MAR}, {"OUT", Field::OUT},
      {"IN", Field::IN}, {"IA", Field::IA},
  };
  // clang-format on
  for (const auto& r : kRegisters) std::printf("%s=%02X ", r.name, s[r.field]);
  std::printf("\nC=%d Z=%d IREQ=%d IACK=%d\n", (s[Field::F] & flag::RCy) ? 1 : 0,
              (s[Field::F] & flag::RZ) ? 1 : 0, (s[Field::STATUS] & status::IREQ) ? 1 : 0,
              (s[Field::STATUS] & status::IACK) ? 1 : 0);
}

// One line per history record, holding the first 48 state bytes, then the whole EM on one line.
void PrintDump(const Machine& m) {
  for (int i = 0; i < m.history.Count(); ++i)
    std::printf("%s\n", HexBytes(m.history[i].state.bytes.data(), 48).c_str());
  std::printf("EM %s\n", HexBytes(m.EM.data(), m.EM.size()).c_str());
}

// Loads the program named first and executes the run options.
RunOutcome LoadAndExecute(Session& session, const Args& args, const std::string& program) {
  // Breakpoints are resolved only after loading, because labels exist only once the source is
  // assembled. An image gives no assembler, so a label with an image is a usage error.
  LoadProgram(session, program);
  Workbench& wb = session.workbench;
  const bool image = HasExtension(program, ".BIN");
  wb.control.SetBreakpoints(ResolveBreakpoints(args.breaks, image ? nullptr : &wb.assembler));
  return Execute(session, args);
}

}  // namespace

int AsmCommand(const Args& args) {
  Session session(args);
  const std::string& source = OnePath(args, "one SOURCE");
  session.workbench.source.SetPath(source);
  // Assembly errors exit 1 with the assembler's message.
  if (!session.workbench.Make()) throw Failure(session.workbench.assembler.ErrorText());
  return 0;
}

int RunCommand(const Args& args) {
  Session session(args);
  const RunOutcome outcome =
      LoadAndExecute(session, args, OnePath(args, "one SOURCE or IMAGE.BIN"));
  const Machine& m = session.workbench.machine;
  // --dump replaces both the break message and the register lines.
  if (args.dump) {
    PrintDump(m);
    return 0;
  }
  if (outcome.breakAt)
    std::printf("break at %02XH after %ld micro-steps\n", *outcome.breakAt, outcome.steps);
  PrintRegisters(m.CurrentRecord.state);
  return 0;
}

int DisasmCommand(const Args& args) {
  Session session(args);
  const std::string& image = OnePath(args, "one IMAGE.BIN");
  if (!HasExtension(image, ".BIN")) throw UsageError("disasm takes a 256-byte .BIN image");
  LoadProgram(session, image);
  const Workbench& wb = session.workbench;
  // The address advances by each instruction's length, so a multi-byte instruction's operands are
  // not listed again. The loop ends once it passes 255.
  for (int address = 0; address < 256;) {
    const DisassembledLine line =
        DisassembleAt(wb.isa, wb.machine.EM, static_cast<std::uint8_t>(address));
    std::printf("%s\n", line.text.c_str());
    address += line.length;
  }
  return 0;
}

int InsSaveCommand(const Args& args) {
  Session session(args);
  const std::string& path = OnePath(args, "one FILE.INS");
  if (auto error = SaveInsFile(path, session.workbench.isa, session.workbench.machine.uM))
    throw Failure(ErrorText(*error));
  return 0;
}

int ExportCommand(const Args& args) {
  // Checked before the Session is built, so a bad command line never constructs the workbench,
  // which with --box waits for a box.
  if (args.positional.size() < 2 || args.positional.size() > 3)
    throw UsageError("expected inst|um|trace OUT.CSV [SOURCE|IMAGE.BIN]");
  const std::string& what = args.positional[0];
  CsvKind kind;
  if (what == "inst")
    kind = CsvKind::InstructionSet;
  else if (what == "um")
    kind = CsvKind::MicroProgram;
  else if (what == "trace")
    kind = CsvKind::Trace;
  else
    throw UsageError("export takes inst, um or trace, not '" + what + "'");
  Session session(args);
  // With a program, it is loaded and run first, so a trace export has steps to write. Without one,
  // the export uses the fresh session.
  if (args.positional.size() == 3) LoadAndExecute(session, args, args.positional[2]);
  Workbench& wb = session.workbench;
  if (auto error = ExportCsv(kind, args.positional[1], wb.isa, wb.machine))
    throw Failure(ErrorText(*error));
  return 0;
}

}  // namespace edumac8::cli
