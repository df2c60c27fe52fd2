/*
 * Exports grids as CSV. ProposeCsvName and CsvTargetPath pick the file name around the save
 * dialog. CsvLines builds the rows from the grid row functions after rebuilding the step count
 * table. ExportCsv refuses .INS paths, encodes the lines and writes them atomically.
 */
#include "core/isa/csv_export.h"

#include "core/isa/grid_rows.h"
#include "core/platform/file_io.h"
#include "core/platform/paths.h"
#include "core/platform/text_codec.h"

namespace edumac8 {
namespace {

template <std::size_t N>
std::string Join(const std::array<std::string, N>& cells) {
  std::string line;
  for (std::size_t c = 0; c < N; ++c) {
    if (c) line += ';';
    line += cells[c];
  }
  return line;
}

}  // namespace

CsvDialogText CsvDialogFor(CsvKind kind) {
  switch (kind) {
    case CsvKind::InstructionSet:
      return {"保存指令系统为 CSV", "指令系统 CSV(*.CSV)|*.CSV", "INST.CSV"};
    case CsvKind::MicroProgram:
      return {"微程序为 CSV", "微程序 CSV(*.CSV)|*.CSV", "uM.CSV"};
    case CsvKind::Trace:
      break;
  }
  // Trace leaves the switch, and this return also covers any value outside the enum.
  return {"跟踪 为 CSV", "跟踪 CSV(*.CSV)|*.CSV", "Trace.CSV"};
}

std::string ProposeCsvName(const std::string& lastCsv, const std::string& sourcePath,
                           CsvKind kind) {
  if (!lastCsv.empty()) return lastCsv;
  // An unnamed source ("*.ASM", "NONAME1") has no name worth proposing.
  const std::string name = FileNameOf(sourcePath);
  // Names starting with '*' or "NONAME" get the kind's default, such as "INST.CSV".
  if (name.empty() || name.starts_with('*') || name.starts_with("NONAME"))
    return CsvDialogFor(kind).defaultName;
  return DerivedPath(sourcePath, ".CSV");
}

std::string CsvTargetPath(const std::string& chosen) {
  // "OUT" becomes "OUT.CSV", while "OUT.TXT" and an empty name are returned unchanged.
  if (chosen.empty() || !Extension(chosen).empty()) return chosen;
  return chosen + ".CSV";
}

std::vector<std::string> CsvLines(CsvKind kind, const InstructionSystem& isa, Machine& m) {
  std::vector<std::string> lines{"Sep=;"};
  // The table is rebuilt before any row is made, so every kind sees the same counts; this is why m
  // is not const.
  m.BuildStepCountTable();
  switch (kind) {
    case CsvKind::InstructionSet:
      lines.push_back(Join(InstrGridHeader()));
      for (int i = 0; i < kEntries; ++i) lines.push_back(Join(InstrGridRowOf(isa, i)));
      break;
    case CsvKind::MicroProgram:
      lines.push_back(Join(MicroGridHeader()));
      // One row for each of the 256 micro-program addresses.
      for (int a = 0; a < 256; ++a) lines.push_back(Join(MicroGridRowOf(isa, m, a)));
      break;
    case CsvKind::Trace:
      lines.push_back(Join(MicroGridHeader()));
      for (int i = 0; i < m.history.Count(); ++i) {
        const MicroGridRow row = TraceGridRowOf(isa, m, i);
        // History entries after the first empty state are never written.
        if (row[1].empty()) break;  // the grid's export stops at the first empty state
        lines.push_back(Join(row));
      }
      break;
  }
  return lines;
}

std::optional<Error> ExportCsv(CsvKind kind, const std::string& path, const InstructionSystem& isa,
                               Machine& m) {
  // The check comes before any line is built, so a refused path leaves the file and the machine
  // untouched.
  if (HasExtension(path, ".INS")) return Error{ErrorKind::Refused, path, {}, FileRole::CsvExport};
  const std::vector<std::string> lines = CsvLines(kind, isa, m);
  if (!WriteFileAtomic(path, EncodeTextFile(lines.data(), lines.size())))
    return Error{ErrorKind::Write, path};
  return std::nullopt;
}

}  // namespace edumac8
