/*
 * Maps .UMS words to micro-word bits and back. The look-ups, MicroWordText and Vocabulary all draw
 * on UmsSignalOrder and the two code-name tables, so reading, writing and highlighting share one
 * spelling. UmsHintAt lexes a single line and explains the word under a byte offset. Its hints for
 * the X and S codes come from the micro-word texts, applied to a word that sets only that field.
 */
#include "core/isa/ums_vocabulary.h"

#include "core/isa/micro_texts.h"
#include "core/isa/signal_hints.h"
#include "core/isa/ums_lexer.h"
#include "core/isa/ums_word.h"

namespace edumac8 {
namespace {

// Names are tried first, then three binary digits: "101" gives 5, and any other word gives
// nothing.
std::optional<unsigned> FindCode(const std::array<const char*, 8>& names, std::string_view word) {
  const std::string u = UmsUpper(word);
  for (unsigned code = 0; code < 8; ++code)
    if (u == names[code]) return code;
  if (u.size() == 3 && u.find_first_not_of("01") == std::string::npos)
    return static_cast<unsigned>(std::stoul(u, nullptr, 2));
  return std::nullopt;
}

// The most significant bit comes first, so 5 gives "101" and 1 gives "001".
std::string Binary3(unsigned code) {
  return {static_cast<char>('0' + (code >> 2 & 1)), static_cast<char>('0' + (code >> 1 & 1)),
          static_cast<char>('0' + (code & 1))};
}

std::string TrimmedEnd(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// What lands on the data bus for each X code, and the ALU's result for each S code.
constexpr const char* kSourceMeanings[8] = {
    "输入端口IN送数据总线DBUS",
    "中断地址IA送数据总线DBUS",
    "堆栈寄存器ST送数据总线DBUS",
    "PC送数据总线DBUS",
    "运算器结果D直接送数据总线DBUS",
    "移位器右移输出R送数据总线DBUS（CN=1 带进位右移）",
    "移位器左移输出L送数据总线DBUS（CN=1 带进位左移）",
    "X 不驱动数据总线；不写 X 即为此值",
};
// Indexed by S code, in the same order as AluCodeNames.
constexpr const char* kAluMeanings[8] = {
    "D = A + W",     "D = A - W",     "D = A OR W", "D = A AND W",
    "D = A + W + C", "D = A - W - C", "D = NOT A",  "D = A；不写 S 即为此值",
};

std::string SourceCodeHint(unsigned code) {
  // Keeps every bit of the empty word except X's three (bits 5-7), which get the code. DataOutText
  // then describes that source alone; code 3 sets bits 5-7 to 011.
  const std::uint32_t word = (kWordMask & ~(7u << 5)) | code << 5;
  return "X=" + std::string(SourceCodeNames()[code]) + "（" + Binary3(code) + "）：" +
         TrimmedEnd(DataOutText(word)) + "，" + kSourceMeanings[code];
}

std::string AluCodeHint(unsigned code) {
  // The same for S, which sits in bits 0-2.
  const std::uint32_t word = (kWordMask & ~7u) | code;
  return "S=" + std::string(AluCodeNames()[code]) + "（" + Binary3(code) + "）：" +
         TrimmedEnd(AluText(word)) + "，" + kAluMeanings[code];
}

std::string FieldHint(std::string_view field) {
  // Both hints add one line per code, 0 to 7, after the field's own line.
  const bool source = field == kSourceField;
  std::string hint = source ? "X：数据输出选择 X2 X1 X0，哪个部件驱动数据总线DBUS"
                            : "S：运算器功能选择 S2 S1 S0（操作数 A 和 W）";
  for (unsigned code = 0; code < 8; ++code)
    hint += "\n" + (source ? SourceCodeHint(code) : AluCodeHint(code));
  return hint;
}

constexpr const char* kHighHint =
    "HIGH：微地址单元的高字节。它不属于微指令，实验机不使用，只随指令系统文件保存；"
    "不写时取前面 .HIGH 给出的值（开始为 0）";
constexpr const char* kHighDirectiveHint =
    ".HIGH：此后各条微指令的单元高字节（不写 HIGH= 时）。高字节不属于微指令，实验机不使用";
constexpr const char* kCnNote =
    "\nX=SHR、X=SHL 时写出 CN 即 CN=1（带进位移位），不写为 0；其他微指令中不写为 1，CN=0 须写出";

std::string SignalHintText(Signal s) {
  const int bit = static_cast<int>(s);
  std::string hint = std::string(SignalName(bit)) + "：" + SignalMeaning(bit);
  // Only CN gets the extra note on when it is written.
  if (s == Signal::CN) hint += kCnNote;
  return hint;
}

}  // namespace

const std::array<Signal, 18>& UmsSignalOrder() {
  // This order also places X= and S= in MicroWordText, just before CN.
  static constexpr std::array<Signal, 18> kOrder = {
      Signal::PCOE, Signal::MAROE, Signal::EMEN, Signal::EMRD, Signal::XRD, Signal::RRD,
      Signal::CN,   Signal::IREN,  Signal::AEN,  Signal::WEN,  Signal::RWR, Signal::MAREN,
      Signal::STEN, Signal::OUTEN, Signal::ELP,  Signal::EMWR, Signal::FEN, Signal::EINT,
  };
  return kOrder;
}

const std::array<const char*, 8>& SourceCodeNames() {
  static constexpr std::array<const char*, 8> kNames = {"IN",  "IA",  "ST",  "PC",
                                                        "ALU", "SHR", "SHL", "NONE"};
  return kNames;
}

const std::array<const char*, 8>& AluCodeNames() {
  static constexpr std::array<const char*, 8> kNames = {"ADD",  "SUB",  "OR",  "AND",
                                                        "ADDC", "SUBC", "CPL", "A"};
  return kNames;
}

std::optional<Signal> FindUmsSignal(std::string_view word) {
  const std::string u = UmsUpper(word);
  for (Signal s : UmsSignalOrder())
    if (u == SignalName(static_cast<int>(s))) return s;
  return std::nullopt;
}

std::optional<unsigned> FindSourceCode(std::string_view word) {
  return FindCode(SourceCodeNames(), word);
}

std::optional<unsigned> FindAluCode(std::string_view word) {
  return FindCode(AluCodeNames(), word);
}

std::string MicroWordText(std::uint32_t word) {
  word &= kWordMask;
  // All 24 bits set is the empty word, written "-" rather than as a list of signals.
  if (word == kWordMask) return std::string(kEmptyWordText);
  std::string text;
  const auto add = [&](const std::string& name) { text += (text.empty() ? "" : " ") + name; };
  for (Signal s : UmsSignalOrder()) {
    // The codes stand between the data-bus sources and the carry of the shifter.
    if (s == Signal::CN) {
      // Code 7 is what an unnamed field holds, so it is left out of the text.
      if (SourceCode(word) != 7) add("X=" + std::string(SourceCodeNames()[SourceCode(word)]));
      if (AluCode(word) != 7) add("S=" + std::string(AluCodeNames()[AluCode(word)]));
    }
    if (s != Signal::CN) {
      if (Asserted(word, s)) add(SignalName(static_cast<int>(s)));
    } else if (IsShiftSource(SourceCode(word))) {
      if (Asserted(word, s)) add("CN");
    } else if (!Asserted(word, s)) {
      add("CN=0");
    }
  }
  return text;
}

const UmsVocabulary& Vocabulary() {
  // Built once, on the first call.
  static const UmsVocabulary kVocabulary = [] {
    UmsVocabulary v;
    for (Signal s : UmsSignalOrder()) v.signals.push_back(SignalName(static_cast<int>(s)));
    v.fields = {std::string(kSourceField), std::string(kAluField), std::string(kHighField)};
    v.sourceCodes.assign(SourceCodeNames().begin(), SourceCodeNames().end());
    v.aluCodes.assign(AluCodeNames().begin(), AluCodeNames().end());
    v.directives = {std::string(kHighDirective)};
    return v;
  }();
  return kVocabulary;
}

std::optional<std::string> UmsHintAt(std::string_view line, std::size_t offset) {
  const UmsLine lexed = LexUmsLine(line);
  const std::vector<UmsToken>& tokens = lexed.tokens;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const UmsToken& t = tokens[i];
    // Only the token whose bytes hold the offset is considered; an offset on a blank or in the
    // comment matches none.
    if (offset < t.offset || offset >= t.offset + t.text.size()) continue;
    const std::string word = UmsUpper(t.text);
    if (const std::optional<Signal> s = FindUmsSignal(word)) return SignalHintText(*s);
    if (word == kSourceField || word == kAluField) return FieldHint(word);
    if (word == kHighField) return kHighHint;
    if (word == kHighDirective) return kHighDirectiveHint;
    if (word == kEmptyWordText) return "-：空微指令（各位均为 1，FFFFFF），不做任何事";
    if (IsHexWord(word)) {
      // std::stoul reads the leading hex digits, and MicroWordText then keeps only the low 24
      // bits.
      const std::uint32_t w = static_cast<std::uint32_t>(std::stoul(word, nullptr, 16));
      return word + " = " + MicroWordText(w);
    }
    // A value after "X =" or "S =".
    if (i >= 2 && tokens[i - 1].text == "=") {
      const std::string field = UmsUpper(tokens[i - 2].text);
      if (field == kSourceField)
        if (const auto code = FindSourceCode(word)) return SourceCodeHint(*code);
      if (field == kAluField)
        if (const auto code = FindAluCode(word)) return AluCodeHint(*code);
    }
    // The token holding the offset decides alone; no later token is tried.
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace edumac8
