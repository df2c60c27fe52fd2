/*
 * Reads one micro-word from lexed tokens into a 24-bit word and an optional high byte.
 * ParseUmsWord walks the tokens. A NAME=VALUE form goes to GiveValue and any other token to
 * GiveWord, and both record into one WordFields, which refuses a field given two different values.
 * The first error ends the parse and reports its column. WordFields::Word then composes the bits,
 * filling in defaults for whatever was never given, and ParseMicroWordText runs the same parse on
 * a typed line and refuses HIGH.
 */
#include "core/isa/ums_word.h"

#include <array>
#include <cctype>

#include "core/asm/number_syntax.h"
#include "core/isa/ums_vocabulary.h"
#include "core/text/messages.h"

namespace edumac8 {
namespace {

// Joins the eight code names with single spaces, for listing the accepted codes in an error.
std::string CodeList(const std::array<const char*, 8>& names) {
  std::string list;
  for (const char* name : names) list += (list.empty() ? "" : " ") + std::string(name);
  return list;
}

// The fields of a word being read, each given at most once (or again with the same value).
class WordFields {
 public:
  // Each returns false when the field already holds another value.
  bool Signal(edumac8::Signal s, bool asserted) {
    // signals_ is indexed by the signal's value, which Word also uses as its bit position.
    return Give(signals_[static_cast<int>(s)], asserted);
  }
  bool Source(unsigned code) { return Give(source_, code); }
  bool Alu(unsigned code) { return Give(alu_, code); }
  bool High(std::uint8_t value) { return Give(high_, value); }
  // The whole word; on a conflict, names the first field that disagrees.
  std::optional<std::string> All(std::uint32_t w) {
    // A hex word fixes every signal and both codes but not the high byte. It therefore conflicts
    // with any earlier name it disagrees with, and later names must agree with it.
    for (edumac8::Signal s : UmsSignalOrder())
      if (!Signal(s, Asserted(w, s))) return SignalName(static_cast<int>(s));
    if (!Source(SourceCode(w))) return std::string(kSourceField);
    if (!Alu(AluCode(w))) return std::string(kAluField);
    return std::nullopt;
  }

  UmsWord Word() const {
    const unsigned source = source_.value_or(7);
    // X sits from bit 5 up and S in the low bits; with neither given the word starts as (7 << 5) |
    // 7 = 0xE7.
    std::uint32_t w = (source << 5) | alu_.value_or(7);
    for (edumac8::Signal s : UmsSignalOrder()) {
      // A signal never given is not asserted, except CN, which counts as asserted unless
      // IsShiftSource(source) holds.
      const bool asserted =
          signals_[static_cast<int>(s)].value_or(s == Signal::CN && !IsShiftSource(source));
      // Every signal but CN is stored inverted, its bit set when it is not asserted; CN's bit is
      // set when it is asserted.
      if (asserted == (s == Signal::CN)) w |= 1u << static_cast<int>(s);
    }
    return {w, high_};
  }

 private:
  template <typename T>
  static bool Give(std::optional<T>& field, T value) {
    // Giving the value a field already holds succeeds, so repeating a name, or a hex word that
    // matches earlier names, is no error.
    if (field && *field != value) return false;
    field = value;
    return true;
  }
  std::array<std::optional<bool>, 24> signals_{};
  std::optional<unsigned> source_, alu_;
  std::optional<std::uint8_t> high_;
};

std::string GivenTwice(std::string_view field) { return std::string(field) + " 两次给出的值不同"; }

// The fields written NAME=VALUE. CN is also a plain signal name; it takes a value only when
// "=" follows.
enum class Valued { Source, Alu, High, Carry };
struct ValuedField {
  std::string_view name;
  const char* example;
  Valued field;
};
constexpr ValuedField kValuedFields[] = {
    {kSourceField, "X=ALU", Valued::Source},
    {kAluField, "S=ADD", Valued::Alu},
    {kHighField, "HIGH=0FFH", Valued::High},
    {"CN", "CN=0", Valued::Carry},
};

std::optional<UmsWordError> GiveValue(WordFields& fields, const ValuedField& f,
                                      const UmsToken& name, const UmsToken& value) {
  const auto at = [](const UmsToken& t, std::string text) -> std::optional<UmsWordError> {
    return UmsWordError{t.column, std::move(text)};
  };
  bool agrees = true;
  switch (f.field) {
    case Valued::Source:
    case Valued::Alu: {
      const bool source = f.field == Valued::Source;
      const std::optional<unsigned> code =
          source ? FindSourceCode(value.text) : FindAluCode(value.text);
      if (!code)
        return at(value, "未知的 " + std::string(f.name) + " 代码 " + UmsQuoted(value.text) + "（" +
                             CodeList(source ? SourceCodeNames() : AluCodeNames()) + "）");
      agrees = source ? fields.Source(*code) : fields.Alu(*code);
      break;
    }
    case Valued::High:
    case Valued::Carry: {
      // HIGH and CN take numbers in the assembler's syntax; CN must then be 0 or 1 and HIGH must
      // fit a byte.
      const std::optional<std::uint16_t> n = ParseNumber(value.text);
      if (!n) return at(value, MessageText(msg::kBadNumber));
      if (f.field == Valued::Carry) {
        if (*n > 1) return at(value, "CN 的值只能是 0 或 1");
        agrees = fields.Signal(Signal::CN, *n == 1);
      } else {
        if (*n > 0xFF) return at(value, "高字节超出 0～0FFH: " + std::string(value.text));
        agrees = fields.High(static_cast<std::uint8_t>(*n));
      }
      break;
    }
  }
  // A disagreement is reported at the field's name rather than at its value.
  if (!agrees) return at(name, GivenTwice(f.name));
  return std::nullopt;
}

// A word standing alone: a signal, six hex digits or the empty word.
std::optional<UmsWordError> GiveWord(WordFields& fields, const UmsToken& t) {
  const auto at = [&](std::string text) -> std::optional<UmsWordError> {
    return UmsWordError{t.column, std::move(text)};
  };
  // A separator standing alone, where a word should be, is refused.
  if (t.text == "," || t.text == "=") return at("多余的 " + UmsQuoted(t.text));
  if (t.text == kEmptyWordText || IsHexWord(t.text)) {
    // The empty word stands for kWordMask; six hex digits are read as base 16, which always fits
    // 24 bits.
    const std::uint32_t w =
        t.text == kEmptyWordText ? kWordMask : std::stoul(std::string(t.text), nullptr, 16);
    if (const auto field = fields.All(w)) return at(GivenTwice(*field));
    return std::nullopt;
  }
  if (const std::optional<Signal> s = FindUmsSignal(t.text)) {
    if (!fields.Signal(*s, true)) return at(GivenTwice(SignalName(static_cast<int>(*s))));
    return std::nullopt;
  }
  std::string text = "未知的信号 " + UmsQuoted(t.text);
  // When the unknown word is an X or S code, the message shows how to write it as a valued field.
  if (FindSourceCode(t.text))
    text += "（X 的值写作 X=" + std::string(t.text) + "）";
  else if (FindAluCode(t.text))
    text += "（S 的值写作 S=" + std::string(t.text) + "）";
  return at(text);
}

}  // namespace

bool IsHexWord(std::string_view word) {
  if (word.size() != 6) return false;
  for (char c : word)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::variant<UmsWord, UmsWordError> ParseUmsWord(const std::vector<UmsToken>& tokens) {
  WordFields fields;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const UmsToken& t = tokens[i];
    const std::string upper = UmsUpper(t.text);
    // Whether "=" follows decides how CN is read: CN= takes a number and a bare CN is a plain
    // signal. X, S and HIGH are valued either way, so a bare one is reported as missing its value.
    const bool assigned = i + 1 < tokens.size() && tokens[i + 1].text == "=";
    const ValuedField* valued = nullptr;
    for (const ValuedField& f : kValuedFields)
      if (upper == f.name && (assigned || f.field != Valued::Carry)) valued = &f;
    std::optional<UmsWordError> error;
    if (!valued) {
      error = GiveWord(fields, t);
    } else if (!assigned || i + 2 >= tokens.size() || tokens[i + 2].text == "," ||
               tokens[i + 2].text == "=") {
      // The value is missing when there is no "=", nothing after it, or a separator in its place;
      // the message gives an example form.
      error = UmsWordError{
          t.column, "缺少 " + std::string(valued->name) + " 的值（如 " + valued->example + "）"};
    } else {
      error = GiveValue(fields, *valued, t, tokens[i + 2]);
      // Skips the "=" and the value just consumed.
      i += 2;
    }
    if (error) return *error;
  }
  return fields.Word();
}

std::variant<std::uint32_t, std::string> ParseMicroWordText(std::string_view text) {
  const UmsLine line = LexUmsLine(text);
  // A line the lexer flags, or one that yields no tokens, is refused before any parsing.
  if (line.badColumn) return std::string("非法字符");
  if (line.tokens.empty()) return std::string("请输入微指令（信号名或六位十六进制数）");
  const auto parsed = ParseUmsWord(line.tokens);
  if (const auto* error = std::get_if<UmsWordError>(&parsed)) return error->text;
  const UmsWord& word = std::get<UmsWord>(parsed);
  if (word.high) return std::string("高字节属于微地址单元, 不在微指令中给出");
  return word.bits;
}

}  // namespace edumac8
