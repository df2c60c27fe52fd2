/*
 * Holds the 64-entry instruction table and rebuilds every table derived from it. SetEntry,
 * ClearEntry and MakeAllUndefined change entries only; RebuildDerived must run afterwards to
 * refresh the op-length table, the display texts, the assembler's keyword and operand-form tables
 * and the editor word list. LoadDefaults, MakeNew, ModifyEntry and DeleteEntry each end with that
 * rebuild. Entry strings stay in GB2312 and are converted to UTF-8 only when text is produced.
 * ModifyEntry normalizes a name, runs the validation chain (ValidateModification, then
 * ProtectionError) and only then rewrites the entry.
 */
#include "core/isa/instruction_system.h"

#include <algorithm>
#include <cstdio>

#include "core/isa/default_system.h"
#include "core/machine/micro_word.h"
#include "core/platform/text_codec.h"

namespace edumac8 {

// Stored as GB2312 by LoadDefaults and MakeNew. A protected entry with a non-empty comment is
// refused by ProtectionError, which returns that comment as the error text.
const char* const kFetchComment =
    "实验机占用，不可修改。复位后，所有寄存器清0，首先执行 _FATCH_ 指令取指";
const char* const kInterruptComment = "实验机占用，不可修改。进入中断时，实验机硬件产生 _INT_ 指令";

namespace {

constexpr std::size_t kMaxMnemonic = 12;
constexpr std::size_t kMaxComment = 80;

// Only spaces are trimmed; tabs and other blanks stay.
std::string TrimTrailingBlanks(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

// Cuts GB2312 bytes without splitting a double-byte character.
std::string CutBytes(std::string_view s, std::size_t max) {
  if (s.size() <= max) return std::string(s);
  std::size_t i = 0;
  while (i < max) {
    // A byte at or above 0x81 starts a two-byte character. Example: with max 80 and such a byte at
    // offset 79, 79 + 2 > 80, so the cut stops at 79 bytes rather than splitting the character.
    const std::size_t width = static_cast<unsigned char>(s[i]) >= 0x81 ? 2 : 1;
    if (i + width > max) break;
    i += width;
  }
  return std::string(s.substr(0, i));
}

// Only ASCII a-z change, so GB2312 bytes pass through untouched.
std::string UpperAscii(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// Compares with the stored names, where the one-letter word is "A " with a blank.
bool IsFixedKeywordName(const std::string& name) {
  const auto& fixed = FixedKeywords();
  return std::any_of(fixed.begin(), fixed.end(),
                     [&](const KeywordEntry& k) { return k.name == name; });
}

// Example: "MOV" at width 8 becomes "MOV" plus five blanks; a 10-character name is cut to 8.
std::string PadOrCut(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, std::min(width, s.size())));
  out.resize(width, ' ');
  return out;
}

}  // namespace

std::string Hex2(unsigned value) {
  char buffer[3];
  // Only the low byte is printed, so 0x1FF gives "FF" and the buffer of 3 always suffices.
  std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
  return buffer;
}

std::string OpcodeRangeText(std::uint8_t opcode) { return Hex2(opcode) + "-" + Hex2(opcode | 3); }

// Every op-code counts as one byte until RebuildDerived sets the lengths of the defined groups.
// The default micro-program is loaded into a local and discarded.
InstructionSystem::InstructionSystem() {
  OpLengthTable.fill(1);
  MicroProgram unused{};
  LoadDefaults(unused);
}

void InstructionSystem::SetEntry(std::string_view mnemonic, std::uint8_t opcode, std::uint8_t kind1,
                                 std::uint8_t kind2, std::string_view comment) {
  // All four op-codes of a group map to the same entry, and the stored op-code has its low two
  // bits cleared. The length field is left for RebuildDerived.
  InstrEntry& e = InstrTable[opcode / 4];
  e.defined = true;
  // Cut first: a blank that the cut brings to the end would make the name unassemblable.
  e.mnemonic = TrimTrailingBlanks(mnemonic.substr(0, kMaxMnemonic));
  e.opcode = opcode & 0xFC;
  e.kind1 = kind1;
  e.kind2 = kind2;
  e.comment = CutBytes(comment, kMaxComment);
}

void InstructionSystem::ClearEntry(int i) {
  InstrEntry& e = InstrTable[i];
  e.defined = false;
  e.mnemonic.clear();
  e.kind1 = e.kind2 = 0;
  // The group keeps its own op-code; the length field is left unchanged.
  e.opcode = static_cast<std::uint8_t>(i * 4);
  e.comment.clear();
}

void InstructionSystem::MakeAllUndefined() {
  for (int i = 0; i < kEntries; ++i) {
    InstrTable[i] = InstrEntry{false, std::string(kMaxMnemonic, ' '),   0, 0,
                               1,     static_cast<std::uint8_t>(i * 4), ""};
  }
}

std::string InstructionSystem::EntryText(int i) const {
  const InstrEntry& e = InstrTable[i];
  std::string text = Gb2312ToUtf8(PadOrCut(e.mnemonic, 8)) + " " + OperandKindText(e.kind1);
  if (e.kind2 != 0) text += std::string(", ") + OperandKindText(e.kind2);
  return text;
}

std::string InstructionSystem::CommentText(int i) const {
  return Gb2312ToUtf8(InstrTable[i].comment);
}

void InstructionSystem::RebuildDerived() {
  // Length is one op-code byte plus one byte per immediate or memory operand: (OpReg, OpImm) gives
  // 2, (OpImm, OpMem) gives 3.
  const auto operandBytes = [](std::uint8_t k) { return k == OpImm || k == OpMem ? 1 : 0; };
  for (InstrEntry& e : InstrTable) {
    if (!e.defined) continue;
    e.length = static_cast<std::uint8_t>(1 + operandBytes(e.kind1) + operandBytes(e.kind2));
    for (int c = 0; c < 4; ++c) OpLengthTable[(e.opcode & 0xFC) + c] = e.length;
  }
  for (int i = 0; i < kEntries; ++i)
    InstrTextTable[i] = InstrTable[i].defined ? EntryText(i) : "UNDEF";

  auto& kw = keywords.entries;
  std::copy(FixedKeywords().begin(), FixedKeywords().end(), kw.begin());
  for (int i = kFixedKeywords; i < kKeywordCapacity; ++i)
    kw[i] = KeywordEntry{"", KwMnemonic, 0, ""};
  for (auto& grid : OperandFormTable) grid = OperandFormGrid{};

  // m indexes distinct mnemonics (and their OperandFormTable grid); j is the next free keyword
  // slot after the fixed words.
  int m = 0, j = kFixedKeywords;
  for (const InstrEntry& e : InstrTable) {
    if (!e.defined) continue;
    const std::string spelling = ScannerName(e.mnemonic);
    // A mnemonic spelled like a reserved word gets neither a keyword nor operand forms.
    if (IsFixedKeywordName(spelling)) continue;
    int k = -1;
    // The same mnemonic with other operand kinds reuses the earlier keyword's value, so all its
    // forms share one grid.
    for (int t = 0; t < j; ++t)
      if (kw[t].spelling == spelling) k = kw[t].value;
    if (k < 0) {
      // Beyond 70 distinct mnemonics, new ones are skipped and cannot be assembled.
      if (m >= kMaxMnemonics) continue;
      kw[j++] =
          KeywordEntry{spelling.substr(0, 7), KwMnemonic, static_cast<std::uint16_t>(m), spelling};
      k = m++;
    }
    // The grid is indexed by both kinds. A later entry with the same mnemonic and kinds overwrites
    // the earlier op-code.
    if (e.kind1 < kOperandKinds && e.kind2 < kOperandKinds)
      OperandFormTable[k][e.kind1][e.kind2] = {true, static_cast<std::uint8_t>(e.opcode & 0xFC)};
  }
  keywords.size = j;
  // Exchange sort by name in byte order over fixed words and mnemonics together.
  for (int a = 0; a < j; ++a)
    for (int b = a + 1; b < j; ++b)
      if (kw[a].name > kw[b].name) std::swap(kw[a], kw[b]);

  // The literal is split after each 0xFF that precedes a hex-digit letter, since "\xFFa" would
  // otherwise be read as one longer escape.
  static const char kFixedEditorWords[] =
      "\xFForg\xFFtitle\xFFpage\xFF"
      "a\xFF"
      "db\xFF"
      "a\xFFr0\xFFr1\xFFr2\xFFr3\xFF"
      "else\xFF"
      "end\xFF"
      "endif\xFF"
      "equ\xFFif\xFFinclude\xFFmask\xFF";
  // sizeof - 1 drops the literal's terminating NUL; the length form keeps the 0xFF bytes.
  EditorKeywordList.assign(kFixedEditorWords, sizeof kFixedEditorWords - 1);
  for (const InstrEntry& e : InstrTable) {
    if (!e.defined) continue;
    for (char c : e.mnemonic)
      EditorKeywordList += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    EditorKeywordList += '\xFF';
  }
  EditorKeywordList += std::string(2, '\0');
}

void InstructionSystem::LoadDefaults(MicroProgram& uM) {
  MakeAllUndefined();
  for (const DefaultEntry& d : kDefaultEntries) {
    // Only the _FATCH_ (00) and _INT_ (B8) defaults receive the protected comments; the others get
    // none.
    const char* comment = d.opcode == 0x00   ? kFetchComment
                          : d.opcode == 0xB8 ? kInterruptComment
                                             : "";
    SetEntry(d.mnemonic, d.opcode, d.kind1, d.kind2, Utf8ToGb2312(comment));
  }
  uM = kDefaultMicroProgram;
  InsFileName.clear();
  UMModified = false;
  RebuildDerived();
}

void InstructionSystem::MakeNew(MicroProgram& uM) {
  MakeAllUndefined();
  SetEntry("_FATCH_", 0x00, 0, 0, Utf8ToGb2312(kFetchComment));
  SetEntry("_INT_", 0xB8, 0, 0, Utf8ToGb2312(kInterruptComment));
  uM.fill(kEmptyCell);
  RebuildDerived();
  InsFileName.clear();
  UMModified = false;
}

std::optional<std::string> InstructionSystem::ValidateModification(int current,
                                                                   const std::string& mnemonic,
                                                                   std::uint8_t kind1,
                                                                   std::uint8_t kind2) const {
  // Checks run in this order and the first failure is returned. The name arrives already
  // upper-cased, so lower-case letters never reach the character test.
  if (mnemonic.empty()) return "请输入助记符";
  const char first = mnemonic[0];
  if (!((first >= 'A' && first <= 'Z') || first == '_')) return "助记符必须由字符或\"_\"开头";
  for (char c : mnemonic)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_'))
      return "助记符只能有字符，数字及\"_\"组成";
  if (mnemonic.size() > kMaxMnemonic) return "助记符不能大于12个字符";
  for (int i = 0; i < kEntries; ++i) {
    const InstrEntry& other = InstrTable[i];
    if (i == current || !other.defined) continue;
    // The entry being edited is skipped, so saving it unchanged is not a duplicate. The message
    // cites the other entry's op-code range, e.g. "10-13".
    if (other.mnemonic == mnemonic && other.kind1 == kind1 && other.kind2 == kind2) {
      std::string text = PadOrCut(mnemonic, 8) + " " + OperandKindText(kind1);
      if (kind2 != 0) text += std::string(", ") + OperandKindText(kind2);
      return "\"" + text + "\" 已定义, 机器码: " + OpcodeRangeText(other.opcode);
    }
  }
  if (IsFixedKeywordName(mnemonic)) return "\"" + mnemonic + "\" 是保留字";
  return ProtectionError(current);
}

std::optional<std::string> InstructionSystem::ProtectionError(int current) const {
  // Only entries 0 and 46 can be protected, and only while their comment is non-empty.
  if ((current == kFetchEntry || current == kInterruptEntry) &&
      !InstrTable[current].comment.empty())
    return CommentText(current);
  return std::nullopt;
}

std::optional<std::string> InstructionSystem::ModifyEntry(int current, std::string_view mnemonic,
                                                          std::uint8_t kind1, std::uint8_t kind2) {
  const std::string name = TrimTrailingBlanks(UpperAscii(mnemonic));
  if (auto error = ValidateModification(current, name, kind1, kind2)) return error;
  // The group's op-code stays current * 4 whatever is entered; the new entry always has an empty
  // comment.
  ClearEntry(current);
  SetEntry(name, static_cast<std::uint8_t>(current * 4), kind1, kind2, "");
  RebuildDerived();
  return std::nullopt;
}

std::optional<std::string> InstructionSystem::DeleteEntry(int current) {
  if (auto error = ProtectionError(current)) return error;
  ClearEntry(current);
  RebuildDerived();
  return std::nullopt;
}

}  // namespace edumac8
