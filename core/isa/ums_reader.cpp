/*
 * Reads a .UMS source line by line into 64 group blocks, then builds the instruction system and
 * micro-program from them. Reader::Run sorts each line into a directive, a group header or a
 * micro-word. A header sets current_, which the following words fill, and .HIGH sets the high byte
 * of the words after it. Errors are collected, one per line. Only when there are none does Build
 * copy the blocks into the system, add system-wide warnings and sort all warnings by line.
 */
#include "core/isa/ums_reader.h"

#include <algorithm>
#include <optional>

#include "core/asm/number_syntax.h"
#include "core/isa/keyword_table.h"
#include "core/isa/ums_lexer.h"
#include "core/isa/ums_vocabulary.h"
#include "core/isa/ums_warnings.h"
#include "core/isa/ums_word.h"
#include "core/isa/ums_writer.h"
#include "core/machine/micro_word.h"
#include "core/platform/text_codec.h"
#include "core/text/messages.h"

namespace edumac8 {
namespace {

constexpr int kMaxWords = 4;
constexpr std::size_t kMaxCommentBytes = 80;

using Problem = UmsWordError;  // a column and a text, the line being the reader's
using Outcome = std::optional<Problem>;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "B8H": a hex number that begins with a letter, which the assembler would take for a name.
bool IsLetterHex(std::string_view word) {
  // At least one character must come before the H. For example, "B8H" leaves "B8", which starts
  // with a letter, so it is true; "8BH" starts with a digit, so it is false.
  if (word.size() < 2 || (word.back() != 'H' && word.back() != 'h')) return false;
  const std::string digits = UmsUpper(word.substr(0, word.size() - 1));
  return digits[0] >= 'A' && digits[0] <= 'F' &&
         digits.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

std::optional<std::uint8_t> FindOperandForm(std::string_view word) {
  const std::string u = UmsUpper(word);
  // Compares the upper-cased word with each operand kind's text from OpA up, so "r?" matches as
  // "R?" does.
  for (int kind = OpA; kind < kOperandKinds; ++kind)
    if (u == OperandKindText(kind)) return static_cast<std::uint8_t>(kind);
  return std::nullopt;
}

// A group's block as read so far.
struct Block {
  // Nonzero marks the group as already headed, and a second header for the same group is refused.
  int line = 0;  // of its header; 0 when the source has none
  bool defined = false;
  std::string mnemonic;
  std::uint8_t kind1 = OpNone, kind2 = OpNone;
  std::string comment;  // GB2312
  int words = 0;
  // The cells start empty, so slots a group never writes stay empty in uM.
  std::array<std::uint32_t, kMaxWords> cells{kEmptyCell, kEmptyCell, kEmptyCell, kEmptyCell};
};

class Reader {
 public:
  UmsBuild Run(std::string_view text) {
    // Reset before any line is read; Header relies on it holding no entries.
    validator_.MakeAllUndefined();
    const std::vector<std::string_view> lines = SplitUmsLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      line_ = static_cast<int>(i) + 1;
      // Line returns at its first problem, which keeps the errors to at most one per line.
      if (Outcome problem = Line(lines[i]))
        out_.errors.push_back({line_, problem->column, std::move(problem->text)});
    }
    if (out_.ok())
      Build();
    else
      out_.warnings.clear();  // a source in error builds nothing to warn about
    return std::move(out_);
  }

 private:
  Outcome Line(std::string_view text) {
    const UmsLine lexed = LexUmsLine(text);
    if (lexed.badColumn) return Problem{lexed.badColumn, MessageText(msg::kBadCharacter)};
    if (lexed.tokens.empty()) return std::nullopt;
    const UmsToken& first = lexed.tokens.front();
    // The order matters. A leading '.' is a directive. A first word starting with a digit that
    // IsHexWord does not accept is a group header ("10H ADD"). A letter-first hex number is
    // refused. Anything else is a micro-word.
    if (first.text.front() == '.') return Directive(lexed.tokens);
    if (IsDigit(first.text.front()) && !IsHexWord(first.text)) return Header(lexed);
    if (IsLetterHex(first.text))
      return Problem{first.column, "十六进制数要以数字开头（如 0" + std::string(first.text) + "）"};
    return Word(lexed.tokens);
  }

  Outcome Directive(const std::vector<UmsToken>& tokens) {
    const UmsToken& name = tokens[0];
    if (UmsUpper(name.text) != kHighDirective)
      return Problem{name.column, "未知的指示 " + UmsQuoted(name.text)};
    if (tokens.size() < 2) return Problem{name.column, "缺少 .HIGH 的值（如 .HIGH 0FFH）"};
    if (tokens.size() > 2) return Problem{tokens[2].column, MessageText(msg::kExtraText)};
    const std::optional<std::uint16_t> value = ParseNumber(tokens[1].text);
    if (!value) return Problem{tokens[1].column, MessageText(msg::kBadNumber)};
    // ParseNumber yields up to 16 bits, but .HIGH takes a byte, so "100H" is refused.
    if (*value > 0xFF)
      return Problem{tokens[1].column, "高字节超出 0～0FFH: " + std::string(tokens[1].text)};
    // Applies to every later word without HIGH=, across groups, until the next .HIGH.
    high_ = static_cast<std::uint8_t>(*value);
    return std::nullopt;
  }

  Outcome Header(const UmsLine& lexed) {
    const std::vector<UmsToken>& tokens = lexed.tokens;
    current_ = &scratch_;  // words after a header in error are checked, never kept
    scratch_ = Block{};
    const UmsToken& number = tokens[0];
    const std::optional<std::uint16_t> value = ParseNumber(number.text);
    if (!value) return Problem{number.column, MessageText(msg::kBadNumber)};
    // The group is an opcode that is a multiple of 4 from 00H to 0FCH. "14H" selects block 5,
    // while "13H" and "100H" are refused.
    if (*value > 0xFC || *value % 4 != 0)
      return Problem{number.column,
                     "指令组必须是 00H～0FCH 中 4 的倍数: " + std::string(number.text)};
    Block& block = blocks_[*value / 4];
    if (block.line)
      return Problem{number.column, "指令组 " + UmsGroupText(*value) + " 已在第 " +
                                        std::to_string(block.line) + " 行定义"};
    // The line and current_ are set before the instruction part is checked. Later words therefore
    // fill this block, and a repeat header for the group is refused even when the mnemonic or
    // forms below fail.
    block.line = line_;
    current_ = &block;
    if (tokens.size() == 1) return std::nullopt;  // a group without an instruction

    const UmsToken& name = tokens[1];
    if (name.text == ",") return Problem{name.column, "缺少助记符"};
    const std::string mnemonic = UmsUpper(name.text);
    std::size_t next = 2;
    // Reads one operand form at tokens[next] and advances next; the callers make sure next is in
    // range.
    const auto form = [&](std::uint8_t& kind) -> Outcome {
      if (tokens[next].text == "," || tokens[next].text == "=")
        return Problem{tokens[next].column, "缺少操作数"};
      const std::optional<std::uint8_t> found = FindOperandForm(tokens[next].text);
      if (!found)
        return Problem{tokens[next].column, "没有这种操作数形式 " + UmsQuoted(tokens[next].text) +
                                                "（A R? @R? #II MM）"};
      kind = *found;
      ++next;
      return std::nullopt;
    };
    // A leading ',' means there is no first operand. "ADD ,R?" leaves kind1 at OpNone and reads R?
    // as the second form.
    if (next < tokens.size() && tokens[next].text != ",")
      if (Outcome problem = form(block.kind1)) return problem;
    if (next < tokens.size()) {
      if (tokens[next].text != ",")
        return Problem{tokens[next].column, MessageText(msg::kMissingComma)};
      ++next;
      // A trailing comma with nothing after it is reported at the comma's column.
      if (next >= tokens.size()) return Problem{tokens[next - 1].column, "缺少操作数"};
      if (Outcome problem = form(block.kind2)) return problem;
    }
    if (next < tokens.size()) return Problem{tokens[next].column, MessageText(msg::kExtraText)};
    // The instruction-set window's own rules and texts, for a group of no other entry.
    if (auto refused = validator_.ValidateModification(-1, mnemonic, block.kind1, block.kind2))
      return Problem{name.column, *refused};
    // Set only after every check passes; Build makes an entry only for a defined block.
    block.defined = true;
    block.mnemonic = mnemonic;
    if (lexed.comment) return Comment(*lexed.comment, lexed.commentColumn, block);
    return std::nullopt;
  }

  // The instruction's comment: the text after ';' without one blank right after it.
  static Outcome Comment(std::string_view text, int column, Block& block) {
    // Only one leading blank is dropped, and the column moves with it so later positions still
    // point into the line.
    if (!text.empty() && text.front() == ' ') {
      text.remove_prefix(1);
      ++column;
    }
    // Maps a byte offset in the comment text to a column of the whole line.
    const auto at = [&](std::size_t offset) { return column + UmsColumnAt(text, offset) - 1; };
    if (const std::size_t tab = text.find('\t'); tab != std::string_view::npos)
      return Problem{at(tab), "注释中不能有制表符"};
    std::optional<std::string> gb = EncodeGb2312(text);
    if (!gb) {
      // When the whole comment fails to encode, each character is tried alone so the error points
      // at the first one GB2312 lacks.
      for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8CharacterAt(text, i);
        if (n == 0 || !EncodeGb2312(text.substr(i, n)))
          return Problem{at(i), "注释中有 GB2312 以外的字符"};
        i += n;
      }
    }
    // The limit is in GB2312 bytes, where a Chinese character takes two, so 40 such characters
    // fit.
    if (gb->size() > kMaxCommentBytes) return Problem{column, "注释不能大于80个字节（GB2312）"};
    block.comment = std::move(*gb);
    return std::nullopt;
  }

  Outcome Word(const std::vector<UmsToken>& tokens) {
    const int column = tokens.front().column;
    if (!current_) return Problem{column, "微指令之前缺少指令组（如 10H ADD A, R?）"};
    // A group has four cells, so a fifth word for it is refused.
    if (current_->words == kMaxWords) return Problem{column, "一条指令最多 4 条微指令"};
    const auto parsed = ParseUmsWord(tokens);
    if (const auto* error = std::get_if<UmsWordError>(&parsed)) return *error;
    const UmsWord& word = std::get<UmsWord>(parsed);
    // The high byte (from HIGH=, else high_) goes in bits 24-31 and the micro-word bits below. For
    // example, high_ 0FFH with bits 123456H gives FF123456H.
    current_->cells[current_->words++] = std::uint32_t{word.high.value_or(high_)} << 24 | word.bits;
    // Per-word warnings are gathered as lines are read; Run discards them all if any line has an
    // error.
    for (std::string& text : MicroWordWarnings(word.bits))
      out_.warnings.push_back({line_, 0, std::move(text)});
    return std::nullopt;
  }

  // As loading the .INS file of the same system does: a fresh system, every entry undefined,
  // the defined ones set, the derived tables rebuilt.
  void Build() {
    InstructionSystem& isa = out_.isa;
    // Starting from all-undefined entries and empty cells leaves groups without a header undefined
    // and empty.
    isa.MakeAllUndefined();
    out_.uM.fill(kEmptyCell);
    std::array<int, kEntries> headerLines{};
    for (int g = 0; g < kEntries; ++g) {
      const Block& b = blocks_[g];
      // Stays 0 for a group with no header, which SystemWarnings treats as absent.
      headerLines[g] = b.line;
      // All four cells of every block are copied, including a group that has words but no
      // instruction.
      std::copy(b.cells.begin(), b.cells.end(), out_.uM.begin() + 4 * g);
      if (b.defined)
        isa.SetEntry(b.mnemonic, static_cast<std::uint8_t>(4 * g), b.kind1, b.kind2, b.comment);
    }
    isa.RebuildDerived();
    isa.InsFileName.clear();
    isa.UMModified = false;
    for (UmsDiagnostic& w : SystemWarnings(isa, out_.uM, headerLines))
      out_.warnings.push_back(std::move(w));
    // A stable sort orders by line while keeping per-word and system warnings of the same line in
    // the order they were added.
    std::stable_sort(
        out_.warnings.begin(), out_.warnings.end(),
        [](const UmsDiagnostic& a, const UmsDiagnostic& b) { return a.line < b.line; });
  }

  UmsBuild out_;
  InstructionSystem validator_;  // every entry undefined: checks a mnemonic alone
  std::array<Block, kEntries> blocks_;
  Block scratch_;
  // Null until the first header; after a header in error it points at scratch_.
  Block* current_ = nullptr;
  std::uint8_t high_ = 0;
  int line_ = 0;
};

}  // namespace

UmsBuild BuildUms(std::string_view text) { return Reader().Run(text); }

}  // namespace edumac8
