#include "core/isa/ums_word.h"

#include <array>
#include <cctype>

#include "core/asm/number_syntax.h"
#include "core/isa/ums_vocabulary.h"

namespace edumac8 {
namespace {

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
    return Give(signals_[static_cast<int>(s)], asserted);
  }
  bool Source(unsigned code) { return Give(source_, code); }
  bool Alu(unsigned code) { return Give(alu_, code); }
  bool High(std::uint8_t value) { return Give(high_, value); }
  // The whole word; on a conflict, names the first field that disagrees.
  std::optional<std::string> All(std::uint32_t w) {
    for (edumac8::Signal s : UmsSignalOrder())
      if (!Signal(s, Asserted(w, s))) return SignalName(static_cast<int>(s));
    if (!Source(SourceCode(w))) return std::string(kSourceField);
    if (!Alu(AluCode(w))) return std::string(kAluField);
    return std::nullopt;
  }

  UmsWord Word() const {
    const unsigned source = source_.value_or(7);
    std::uint32_t w = (source << 5) | alu_.value_or(7);
    for (edumac8::Signal s : UmsSignalOrder()) {
      const bool asserted =
          signals_[static_cast<int>(s)].value_or(s == Signal::CN && !IsShiftSource(source));
      if (asserted == (s == Signal::CN)) w |= 1u << static_cast<int>(s);
    }
    return {w, high_};
  }

 private:
  template <typename T>
  static bool Give(std::optional<T>& field, T value) {
    if (field && *field != value) return false;
    field = value;
    return true;
  }
  std::array<std::optional<bool>, 24> signals_{};
  std::optional<unsigned> source_, alu_;
  std::optional<std::uint8_t> high_;
};

std::string GivenTwice(std::string_view field) { return std::string(field) + " 两次给出的值不同"; }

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
    const auto error = [&](std::string text) { return UmsWordError{t.column, std::move(text)}; };
    if (t.text == "," || t.text == "=") return error("多余的 " + UmsQuoted(t.text));

    const std::string upper = UmsUpper(t.text);
    const bool isSource = upper == kSourceField, isAlu = upper == kAluField,
               isHigh = upper == kHighField;
    const bool isCarry = upper == "CN" && i + 1 < tokens.size() && tokens[i + 1].text == "=";
    if (isSource || isAlu || isHigh || isCarry) {
      const std::string field(isSource ? kSourceField
                              : isAlu  ? kAluField
                              : isHigh ? kHighField
                                       : "CN");
      const std::string example = isSource ? "X=ALU"
                                  : isAlu  ? "S=ADD"
                                  : isHigh ? "HIGH=0FFH"
                                           : "CN=0";
      if (i + 2 >= tokens.size() || tokens[i + 1].text != "=" || tokens[i + 2].text == "," ||
          tokens[i + 2].text == "=")
        return error("缺少 " + field + " 的值（如 " + example + "）");
      const UmsToken& v = tokens[i + 2];
      i += 2;
      const auto valueError = [&](std::string text) { return UmsWordError{v.column, text}; };
      if (isHigh || isCarry) {
        const std::optional<std::uint16_t> n = ParseNumber(v.text);
        if (!n) return valueError("常数错");
        if (isCarry) {
          if (*n > 1) return valueError("CN 的值只能是 0 或 1");
          if (!fields.Signal(Signal::CN, *n == 1)) return error(GivenTwice(field));
          continue;
        }
        if (*n > 0xFF) return valueError("高字节超出 0～0FFH: " + std::string(v.text));
        if (!fields.High(static_cast<std::uint8_t>(*n))) return error(GivenTwice(field));
        continue;
      }
      const std::optional<unsigned> code = isSource ? FindSourceCode(v.text) : FindAluCode(v.text);
      if (!code)
        return valueError("未知的 " + field + " 代码 " + UmsQuoted(v.text) + "（" +
                          CodeList(isSource ? SourceCodeNames() : AluCodeNames()) + "）");
      if (!(isSource ? fields.Source(*code) : fields.Alu(*code))) return error(GivenTwice(field));
      continue;
    }

    if (t.text == kEmptyWordText || IsHexWord(t.text)) {
      const std::uint32_t w =
          t.text == kEmptyWordText ? kWordMask : std::stoul(std::string(t.text), nullptr, 16);
      if (const auto field = fields.All(w)) return error(GivenTwice(*field));
      continue;
    }
    if (const std::optional<Signal> s = FindUmsSignal(t.text)) {
      if (!fields.Signal(*s, true)) return error(GivenTwice(SignalName(static_cast<int>(*s))));
      continue;
    }
    std::string text = "未知的信号 " + UmsQuoted(t.text);
    if (FindSourceCode(t.text))
      text += "（X 的值写作 X=" + std::string(t.text) + "）";
    else if (FindAluCode(t.text))
      text += "（S 的值写作 S=" + std::string(t.text) + "）";
    return error(text);
  }
  return fields.Word();
}

std::variant<std::uint32_t, std::string> ParseMicroWordText(std::string_view text) {
  const UmsLine line = LexUmsLine(text);
  if (line.badColumn) return std::string("非法字符");
  if (line.tokens.empty()) return std::string("请输入微指令（信号名或六位十六进制数）");
  const auto parsed = ParseUmsWord(line.tokens);
  if (const auto* error = std::get_if<UmsWordError>(&parsed)) return error->text;
  const UmsWord& word = std::get<UmsWord>(parsed);
  if (word.high) return std::string("高字节属于微地址单元, 不在微指令中给出");
  return word.bits;
}

}  // namespace edumac8
