/*
 * Writes an instruction system as source text and checks that the text builds back to the same
 * .INS bytes. WriteUms picks the high byte most written cells share as a file-wide directive. It
 * then writes a block per group: a header with the group's op-code (and, when defined, its
 * instruction and comment), then its cells up to the last non-empty one, each with HIGH= when its
 * high byte differs. UmsSourceOf runs BuildUms on that text and, when the result differs, names
 * the first cause it can place.
 */
#include "core/isa/ums_writer.h"

#include <array>

#include "core/isa/ins_file.h"
#include "core/isa/ums_lexer.h"
#include "core/isa/ums_reader.h"
#include "core/isa/ums_vocabulary.h"
#include "core/machine/micro_word.h"
#include "core/platform/text_codec.h"

namespace edumac8 {
namespace {

constexpr const char* kWordIndent = "    ";
constexpr std::size_t kGroupWidth = 5;  // "0B8H "

// Gives the index 0-3 of the group's last cell that is not the empty cell, or -1 when all four are
// empty; empty cells before it are still written.
int LastWrittenCell(const MicroProgram& uM, int group) {
  for (int c = 3; c >= 0; --c)
    if (uM[4 * group + c] != kEmptyCell) return c;
  return -1;
}

bool HasBlock(const InstructionSystem& isa, const MicroProgram& uM, int group) {
  return isa.InstrTable[group].defined || LastWrittenCell(uM, group) >= 0;
}

// The high byte most cells written as words have; the smallest one on a tie.
std::uint8_t CommonHighByte(const InstructionSystem& isa, const MicroProgram& uM) {
  std::array<int, 256> count{};
  for (int g = 0; g < kEntries; ++g)
    if (HasBlock(isa, uM, g))
      for (int c = 0; c <= LastWrittenCell(uM, g); ++c) ++count[uM[4 * g + c] >> 24];
  // Only a strictly larger count replaces best, so a tie keeps the smaller byte; with nothing
  // written every count is 0 and the result is 0.
  int best = 0;
  for (int h = 1; h < 256; ++h)
    if (count[h] > count[best]) best = h;
  return static_cast<std::uint8_t>(best);
}

// GB2312 text of the system as UTF-8; a foreign byte shows as U+FFFD, which no source builds
// back, so UmsSourceOf reports it.
std::string TextOf(const std::string& gb) {
  if (std::optional<std::string> utf8 = DecodeGb2312(gb)) return *utf8;
  return Gb2312ToUtf8(gb);
}

}  // namespace

std::string UmsByteText(std::uint8_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text{kDigits[value >> 4], kDigits[value & 15], 'H'};
  // A leading 0 keeps the text starting with a digit: 0xB8 gives "0B8H", while 0x10 gives "10H".
  return value >= 0xA0 ? "0" + text : text;
}

std::string UmsInstructionText(const InstrEntry& e) {
  std::string text = TextOf(e.mnemonic);
  if (e.kind1 != OpNone) text += std::string(" ") + OperandKindText(e.kind1);
  if (e.kind2 != OpNone)
    text += std::string(e.kind1 != OpNone ? ", " : " , ") + OperandKindText(e.kind2);
  return text;
}

std::string WriteUms(const InstructionSystem& isa, const MicroProgram& uM) {
  const std::uint8_t high = CommonHighByte(isa, uM);
  std::string out;
  if (high != 0) out += std::string(kHighDirective) + " " + UmsByteText(high) + "\n";
  for (int g = 0; g < kEntries; ++g) {
    if (!HasBlock(isa, uM, g)) continue;
    if (!out.empty()) out += "\n";
    const InstrEntry& e = isa.InstrTable[g];
    std::string header = UmsGroupText(4 * g);
    if (e.defined) {
      // Pads the group text to five columns ("00H" becomes "00H  ") so the instructions line up.
      header.resize(kGroupWidth, ' ');
      header += UmsInstructionText(e);
      if (!e.comment.empty()) header += "  ; " + TextOf(e.comment);
    }
    out += header + "\n";
    for (int c = 0; c <= LastWrittenCell(uM, g); ++c) {
      const std::uint32_t cell = uM[4 * g + c];
      out += kWordIndent + MicroWordText(cell);
      if (cell >> 24 != high)
        out += " " + std::string(kHighField) + "=" +
               UmsByteText(static_cast<std::uint8_t>(cell >> 24));
      out += "\n";
    }
  }
  return out;
}

UmsSource UmsSourceOf(const InstructionSystem& isa, const MicroProgram& uM) {
  UmsSource source{WriteUms(isa, uM), std::nullopt};
  const UmsBuild built = BuildUms(source.text);
  if (!built.ok()) {
    // Named by the group whose block holds the line: the text itself is not shown.
    const UmsDiagnostic& e = built.errors.front();
    const std::vector<std::string_view> lines = SplitUmsLines(source.text);
    std::string_view group;
    // Walks back from the error's 1-based line to the nearest line that is not indented, and takes
    // its first token as the name.
    for (int l = e.line - 1; l >= 0 && group.empty(); --l)
      if (!lines[l].empty() && lines[l].front() != ' ') group = LexUmsLine(lines[l]).tokens[0].text;
    source.problem = "指令组 " + std::string(group) + ": " + e.text;
    return source;
  }
  // Equal .INS bytes mean the text is a faithful source; otherwise a group whose definition
  // differs is named before the micro-program is blamed.
  if (EncodeInsFile(built.isa, built.uM) == EncodeInsFile(isa, uM)) return source;
  for (int g = 0; g < kEntries; ++g) {
    const InstrEntry &a = isa.InstrTable[g], &b = built.isa.InstrTable[g];
    if (a.defined != b.defined ||
        (a.defined && (a.mnemonic != b.mnemonic || a.comment != b.comment || a.kind1 != b.kind1 ||
                       a.kind2 != b.kind2))) {
      source.problem = "指令组 " + UmsGroupText(4 * g) + " 不能写成源文件";
      return source;
    }
  }
  source.problem = "微程序不能写成源文件";
  return source;
}

}  // namespace edumac8
