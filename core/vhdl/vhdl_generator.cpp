/*
 * Fills a line skeleton into the two controller designs: each skeleton line is literal text or a
 * piece that Expander builds from the micro-program, its step counts and the group texts, and its
 * target sends it to one file or both. Expander only holds references to those tables, so it must
 * not outlive them. WriteVhdlFiles encodes the three line lists and writes them as one set,
 * removing directories it made when a write fails.
 */
#include "core/vhdl/vhdl_generator.h"

#include <filesystem>
#include <system_error>

#include "core/machine/micro_word.h"
#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"
#include "core/vhdl/skeleton.h"

namespace edumac8 {
namespace {

using vhdl::Piece;
using vhdl::Target;

// `n` binary digits of `value`, most significant first.
std::string Bits(unsigned value, int n) {
  // Bits(5, 4) gives "0101"; bits of value above the lowest n are dropped.
  std::string digits(n, '0');
  for (int i = 0; i < n; ++i)
    if ((value >> (n - 1 - i)) & 1) digits[i] = '1';
  return digits;
}

struct RegisterRow {
  const char* name;
  const char* sensitivity;
  const char* reg;
  const char* condition;
  const char* source;
};

// Enables are active low; R0 to R3 share RWR and are told apart by IR(1) and IR(0), so R2 loads
// when RWR = '0' and those bits are "10".
constexpr RegisterRow kRegisterFamily[] = {
    {"A", "AEN", "A", "AEN = '0'", "D_BUS"},
    {"W", "WEN", "W", "WEN = '0'", "D_BUS"},
    {"R0", "RWR, IR", "R0", "(RWR = '0') AND (IR(1) = '0') AND (IR(0) = '0')", "D_BUS"},
    {"R1", "RWR, IR", "R1", "(RWR = '0') AND (IR(1) = '0') AND (IR(0) = '1')", "D_BUS"},
    {"R2", "RWR, IR", "R2", "(RWR = '0') AND (IR(1) = '1') AND (IR(0) = '0')", "D_BUS"},
    {"R3", "RWR, IR", "R3", "(RWR = '0') AND (IR(1) = '1') AND (IR(0) = '1')", "D_BUS"},
    {"OUT", "OUTEN", "OT", "OUTEN = '0'", "D_BUS"},
    {"ST", "STEN", "ST", "STEN = '0'", "D_BUS"},
    {"MAR", "MAREN", "MAR", "MAREN = '0'", "D_BUS"},
    {"IR", "IREN", "IR", "IREN = '0'", "I_BUS"},
};

class Expander {
 public:
  Expander(const InstructionSystem& isa, const MicroProgram& uM, const StepCounts& steps)
      : isa_(isa), uM_(uM), steps_(steps) {}

  // Piece::Line yields nothing here because GenerateVhdl copies the skeleton's own text for it.
  std::vector<std::string> Lines(Piece piece) const {
    switch (piece) {
      case Piece::Line:
        break;
      case Piece::RegisterFamily:
        return RegisterFamily();
      case Piece::MicroProgramRom:
        return MicroProgramRom();
      case Piece::ControlDecoders:
        return ControlDecoders();
      case Piece::CycleCounts:
        return CycleCounts();
    }
    return {};
  }

 private:
  // Four consecutive micro-addresses share one text: addresses 8 to 11 all read entry 2.
  const std::string& GroupText(int a) const { return isa_.InstrTextTable[a / 4]; }

  static std::vector<std::string> RegisterFamily() {
    std::vector<std::string> out;
    for (const RegisterRow& r : kRegisterFamily) {
      const std::string reg = r.reg;
      // Each register clears to zeros on rst and loads its source on a rising clock edge while its
      // condition holds.
      out.insert(out.end(), {
                                std::string("  -- 寄存器 ") + r.name,
                                std::string("  PROCESS(clk, rst, ") + r.sensitivity + ")",
                                "  BEGIN",
                                "    IF rst = '1' THEN",
                                "      " + reg + " <= (OTHERS=>'0');",
                                "    ELSIF clk'EVENT AND clk = '1' THEN",
                                std::string("      IF ") + r.condition + " THEN",
                                "        " + reg + " <= " + r.source + ";",
                                "      END IF;",
                                "    END IF;",
                                "  END PROCESS;",
                                "",
                            });
    }
    return out;
  }

  std::vector<std::string> MicroProgramRom() const {
    std::vector<std::string> out;
    for (int a = 0; a < 256; ++a) {
      std::string line =
          "      WHEN \"" + Bits(a, 8) + "\" => uM <= \"" + Bits(uM_[a] & kWordMask, 24) + "\";";
      if (a % 4 == 0) line += " -- " + GroupText(a);
      out.push_back(std::move(line));
    }
    // std_logic has more values than '0' and '1'; without this choice the CASE does not
    // analyse. An address that is neither asserts nothing.
    out.push_back("      WHEN OTHERS => uM <= (OTHERS => '1');");
    return out;
  }

  std::vector<std::string> ControlDecoders() const {
    std::vector<std::string> out;
    for (int bit = 23; bit >= 0; --bit) {
      const std::string name = SignalName(bit);
      std::vector<std::string> choices;
      for (int a = 0; a < 256; ++a) {
        // A control bit asserts its signal when 0, so only addresses whose word clears this bit
        // get a choice.
        if ((uM_[a] >> bit) & 1) continue;
        // The choice keeps the address's upper six bits and puts the step count in the low two:
        // address 9 with step count 2 gives "00001010".
        const unsigned choice = (a & 0xFC) | (steps_[a] & 3);
        choices.push_back("      WHEN \"" + Bits(choice, 8) + "\" => " + name + " <= '0'; -- " +
                          GroupText(a));
      }
      out.push_back("");
      if (choices.empty()) {
        // A signal that no word asserts is tied to '1', padded so the assignments line up.
        out.push_back("    " + name + std::string(8 - name.size(), ' ') + " <= '1';");
        continue;
      }
      out.push_back("    -- " + name + " " + std::to_string(choices.size()));
      out.push_back("    CASE STATUS IS");
      out.insert(out.end(), choices.begin(), choices.end());
      out.push_back("      WHEN OTHERS     => " + name + " <= '1';");
      out.push_back("    END CASE;");
    }
    return out;
  }

  std::vector<std::string> CycleCounts() const {
    std::vector<std::string> out;
    for (int a = 0; a < 256; a += 4) {
      // Each group is read at its first address, and one with step count 0 gets no choice; address
      // 12 with step count 3 gives WHEN "000011" => CT <= "11".
      if (steps_[a] == 0) continue;
      out.push_back("      WHEN \"" + Bits(a >> 2, 6) + "\" => CT <= \"" + Bits(steps_[a] & 3, 2) +
                    (a == 0 ? "\"; -- Fetch" : "\"; -- " + GroupText(a)));
    }
    return out;
  }

  const InstructionSystem& isa_;
  const MicroProgram& uM_;
  const StepCounts& steps_;
};

}  // namespace

VhdlFiles GenerateVhdl(const InstructionSystem& isa, const MicroProgram& uM,
                       const StepCounts& steps, const ProgramMemory& em) {
  VhdlFiles files;
  const Expander expander(isa, uM, steps);
  for (const vhdl::SkeletonLine& s : vhdl::Skeleton()) {
    const std::vector<std::string> lines =
        s.piece == Piece::Line ? std::vector<std::string>{s.text} : expander.Lines(s.piece);
    // Lines of any other target go into both files; Micro lines skip the combinational file and
    // Combinational lines skip the micro file.
    if (s.target != Target::Combinational)
      files.micro.insert(files.micro.end(), lines.begin(), lines.end());
    if (s.target != Target::Micro)
      files.combinational.insert(files.combinational.end(), lines.begin(), lines.end());
  }
  for (std::uint8_t byte : em) files.memory.push_back(Hex2(byte));
  return files;
}

VhdlFiles GenerateVhdl(const InstructionSystem& isa, Machine& machine) {
  // The table is rebuilt from uM first, since the other overload needs it to match.
  machine.BuildStepCountTable();
  return GenerateVhdl(isa, machine.uM, machine.StepCountTable, machine.EM);
}

std::optional<Error> WriteVhdlFiles(const std::string& dir, const VhdlFiles& files) {
  namespace fs = std::filesystem;
  // An empty name is no directory: the files would land wherever the program happens to run.
  if (dir.empty()) return Error{ErrorKind::Write, kMicroVhdlFile};
  // The directories this write makes, innermost first: a failed write takes them away again,
  // never one that was there before.
  std::vector<fs::path> made;
  std::error_code ignored;
  // With "out" present, "out/new/vhdl/" loses its empty last name and the walk records
  // "out/new/vhdl", then "out/new".
  fs::path missing = fs::path(dir).lexically_normal();
  if (missing.filename().empty()) missing = missing.parent_path();
  for (; !missing.empty() && !fs::exists(missing, ignored) && !ignored;
       missing = missing.parent_path()) {
    made.push_back(missing);
    // A root is its own parent; without this stop the walk would not end.
    if (missing == missing.parent_path()) break;
  }
  fs::create_directories(dir, ignored);  // one that cannot be made shows as the first failed file
  const auto output = [&](const char* name, const std::vector<std::string>& lines) {
    // Each file's lines are ended with CR LF and encoded as EncodeTextFile does, all before
    // WriteFilesAtomic starts.
    return FileContent{(fs::path(dir) / name).string(), EncodeTextFile(lines.data(), lines.size())};
  };
  std::optional<Error> failed = WriteFilesAtomic(
      {output(kMicroVhdlFile, files.micro), output(kCombinationalVhdlFile, files.combinational),
       output(kMemoryImageFile, files.memory)});
  if (failed)
    for (const fs::path& directory : made) fs::remove(directory, ignored);  // empty ones only
  return failed;
}

}  // namespace edumac8
