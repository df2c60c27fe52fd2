// SourceDocument: the main assembly source of the workbench as the debugger knows it: its path
// (SourcePath), whether it was edited (SourceModified) or the machine stepped (Stepped) since
// its last assembly, and that assembly's outcome and line map. Execution control reaches it
// as a ProgramSource; the windows and the command-line tool change it through its methods.
#pragma once

#include <string>

#include "core/asm/line_map.h"
#include "core/machine/program_source.h"

namespace edumac8 {

class SourceDocument : public ProgramSource {
 public:
  const std::string& Path() const override { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  bool Modified() const override { return modified_; }
  void MarkModified() { modified_ = true; }
  void ClearModified() override { modified_ = false; }
  bool Stepped() const override { return stepped_; }
  void MarkStepped() override { stepped_ = true; }
  void ClearStepped() override { stepped_ = false; }

  // An assembly begins: neither edited nor stepped since, and not assembled until it ends.
  void AssemblyStarted();
  // It ended: its outcome and the line map it left.
  void Assembled(bool ok, const LineMap& lines);

  bool AssembledOK() const override { return assembled_; }
  // Only a successful assembly ties addresses to lines; lines keep their code addresses
  // after a failed one too (the editor marks the lines that hold code).
  std::optional<SourceLine> AddressToLine(std::uint32_t address) const override;
  std::optional<std::uint32_t> LineToAddress(int line) const override;
  std::optional<CodeLine> FirstCodeLineFrom(int line) const override;

 private:
  std::string path_;
  bool modified_ = false;
  bool stepped_ = false;
  bool assembled_ = false;
  LineMap lines_;
};

}  // namespace edumac8
