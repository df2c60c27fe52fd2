// ProgramSource: the assembly source that execution control debugs, as far as it needs to
// know it: where it is, whether it was edited or stepped since its last assembly, and the
// line map of that assembly. The workbench's SourceDocument is the one implementation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace edumac8 {

struct SourceLine {
  int file = 0;
  int line = 0;
};

// A line of the main source and the address of its code.
struct CodeLine {
  int line = 0;
  std::uint32_t address = 0;
};

class ProgramSource {
 public:
  virtual ~ProgramSource() = default;

  // SourcePath; SourceLoaded when it is not empty.
  virtual const std::string& Path() const = 0;
  bool Loaded() const { return !Path().empty(); }
  // SourceModified: the text was edited since its last assembly.
  virtual bool Modified() const = 0;
  // The user declined to assemble an edit again.
  virtual void ClearModified() = 0;
  // Stepped: a trace, step, run, pause or reset since the last assembly.
  virtual bool Stepped() const = 0;
  virtual void MarkStepped() = 0;
  virtual void ClearStepped() = 0;

  // The last assembly.
  virtual bool AssembledOK() const = 0;
  virtual std::optional<SourceLine> AddressToLine(std::uint32_t address) const = 0;
  // The address of the code on a line (1-based) of the main source; nothing for a line
  // without code.
  virtual std::optional<std::uint32_t> LineToAddress(int line) const = 0;
  // The first line at or after `line` that holds code.
  virtual std::optional<CodeLine> FirstCodeLineFrom(int line) const = 0;
};

}  // namespace edumac8
