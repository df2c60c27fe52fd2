/*
 * Turns assembly source into tokens, one per NextToken call. Open copies the text and appends
 * kEndOfSource, so every scan loop stops on that byte without checking the size. NextToken then
 * looks at the upper-cased next character and hands off to name, number, string, line-end or
 * one-character scanning. Names are tried first against a KeywordIndex, a 32 by 64 grid keyed by a
 * name's first two characters that points at a run of keyword entries; a name that is no keyword
 * goes to the SymbolLookup callback. SetStatementStart gives the address that '$' yields.
 */
#include "core/asm/scanner.h"

#include "core/asm/assemble_error.h"
#include "core/asm/number_syntax.h"

namespace edumac8 {
namespace {

// A to F are also number continuations, so hex digits stay within one number; digits continue
// names as well as numbers.
constexpr std::array<std::uint8_t, 128> MakeClasses() {
  using namespace charclass;
  std::array<std::uint8_t, 128> c{};
  c['@'] = IdentStart;
  for (int x = 'A'; x <= 'Z'; ++x) c[x] = IdentStart | IdentCont;
  for (int x = 'A'; x <= 'F'; ++x) c[x] |= NumberCont;
  c['_'] = IdentStart | IdentCont;
  for (int x = '0'; x <= '9'; ++x) c[x] = NumberStart | IdentCont | NumberCont;
  for (char x : std::string_view("!#(),:=[]")) c[static_cast<int>(x)] = Single;
  for (char x : std::string_view("%&*./<>^")) c[static_cast<int>(x)] = Single | MulOp;
  for (char x : std::string_view("+-|")) c[static_cast<int>(x)] = Single | AddOp;
  return c;
}

constexpr std::array<std::uint8_t, 128> kClasses = MakeClasses();

}  // namespace

// Masks to 7 bits, so a byte of 128 or more takes the class of its code less 128; for example 0xC1
// is classed like 'A'.
std::uint8_t CharClass(int c) { return kClasses[c & 0x7F]; }

// Relies on entries that share their first two characters being adjacent. Each cell keeps the
// first such entry's index plus one in its high byte and the run's length in its low byte, so 0
// means no entry. Names shorter than two characters, or with a first character outside 64 to 95 or
// a second outside 32 to 95, are left out.
void KeywordIndex::Build(const KeywordTable& table) {
  table_ = &table;
  cells_.fill(0);
  for (int t = 0; t < table.size; ++t) {
    const std::string& name = table.entries[t].name;
    if (name.size() < 2) continue;
    const int row = static_cast<unsigned char>(name[0]) - 64;
    const int col = static_cast<unsigned char>(name[1]) - 32;
    if (row < 0 || row >= 32 || col < 0 || col >= 64) continue;
    std::uint16_t& cell = cells_[row * 64 + col];
    if (cell == 0)
      cell = static_cast<std::uint16_t>((t + 1) << 8 | 1);
    else
      ++cell;
  }
}

const KeywordEntry* KeywordIndex::Find(std::string_view name) const {
  if (!table_ || name.size() < 2) return nullptr;
  const int row = static_cast<unsigned char>(name[0]) - 64;
  const int col = static_cast<unsigned char>(name[1]) - 32;
  if (row < 0 || row >= 32 || col < 0 || col >= 64) return nullptr;
  const std::uint16_t cell = cells_[row * 64 + col];
  // An empty cell gives first -1 and count 0, so the loop does not run.
  const int first = (cell >> 8) - 1, count = cell & 0xFF;
  for (int t = first; t < first + count; ++t)
    if (table_->entries[t].spelling == name) return &table_->entries[t];
  return nullptr;
}

int Scanner::Upper(char c) {
  const int u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u;
}

void Scanner::Open(std::string_view source) {
  source_.assign(source);
  // The sentinel is why NextToken and the scan loops read source_[pos_] without comparing pos_ to
  // the size.
  source_ += kEndOfSource;
  pos_ = 0;
  line_ = 1;
  statementStart_ = 0;
}

void Scanner::EndLine() {
  const char c = source_[pos_++];
  // A CR LF pair counts as a single line end.
  if (c == '\r' && source_[pos_] == '\n') ++pos_;
  ++line_;
}

const Token& Scanner::NextToken() {
  while (source_[pos_] == ' ' || source_[pos_] == '\t') ++pos_;
  token_ = Token{};
  token_.line = line_;
  // Peek upper-cases ASCII letters, so class lookups and keyword matches ignore case.
  const int c = Peek();
  if (CharClass(c) & charclass::IdentStart) {
    ScanName();
  } else if (CharClass(c) & charclass::NumberStart) {
    ScanNumber();
  } else if (c == ';' || c == '\r' || c == '\n') {
    while (source_[pos_] != '\r' && source_[pos_] != '\n' && source_[pos_] != kEndOfSource) ++pos_;
    // A ';' comment runs to the line end. Reaching the end of the source there yields KwEnd rather
    // than EndOfLine, so the last line needs no line break.
    if (source_[pos_] == kEndOfSource) {
      token_.kind = KwEnd;
      token_.endOfSource = true;
    } else {
      EndLine();
      token_.kind = EndOfLine;
    }
  } else if (CharClass(c) & charclass::Single) {
    // The character's own code serves as the token kind.
    token_.kind = c;
    ++pos_;
  } else if (c == '"' || c == '\'') {
    ScanString(static_cast<char>(c));
  } else if (c == '$') {
    ++pos_;
    token_.kind = Number;
    // '$' yields the address set by the last SetStatementStart.
    token_.value = statementStart_;
  } else if (c == kEndOfSource) {
    token_.kind = KwEnd;
    token_.endOfSource = true;
  } else {
    // Any other character is an assembly error.
    throw EAssembleException(336);
  }
  return token_;
}

void Scanner::ScanName() {
  std::string name;
  while (CharClass(Peek()) & (charclass::IdentStart | charclass::IdentCont)) {
    // Characters past kNameLength are consumed but dropped, so names that agree in their first 32
    // characters are the same name.
    if (name.size() < kNameLength) name += static_cast<char>(Peek());
    ++pos_;
  }
  // A one-letter name gets a trailing blank so the two-character keyword index can find it; for
  // example A becomes "A ".
  if (name.size() == 1) name += ' ';
  if (const KeywordEntry* k = keywords_.Find(name)) {
    token_.kind = k->kind;
    token_.value = k->value;
    token_.text = name;
    return;
  }
  token_.text = name;
  // The name is no keyword, so the callback sets kind and value.
  lookup_(name, token_);
}

void Scanner::ScanNumber() {
  std::string digits;
  while (CharClass(Peek()) & charclass::NumberCont) {
    if (digits.size() < 254) digits += static_cast<char>(Peek());
    ++pos_;
  }
  // A trailing H or O is kept for NumberValue. B and D have already been taken by the loop as hex
  // digits.
  if (Peek() == 'H' || Peek() == 'O') {
    digits += static_cast<char>(Peek());
    ++pos_;
  }
  // A letter, digit or underscore right after the number, as in 12G, is an error.
  if (CharClass(Peek()) & charclass::IdentCont) throw EAssembleException(332);
  const std::optional<std::uint16_t> value = NumberValue(digits);
  if (!value) throw EAssembleException(332);
  token_.kind = Number;
  token_.value = *value;
}

void Scanner::ScanString(char quote) {
  ++pos_;
  std::string text;
  for (;;) {
    // Reads source_ directly rather than through Peek, so string text keeps its case.
    const char c = source_[pos_];
    // An error is raised for a string with no closing quote on its line, for text longer than 255
    // characters, and for an empty string.
    if (c == '\r' || c == '\n' || c == kEndOfSource) throw EAssembleException(333);
    ++pos_;
    if (c == quote) break;
    if (text.size() == 255) throw EAssembleException(358);
    text += c;
  }
  if (text.empty()) throw EAssembleException(337);
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  token_.kind = StringLit;
  // One character gives its byte. Two or more give the first two bytes with the first one high, so
  // 'AB' is 0x4142; any later bytes are kept only in text.
  token_.value = static_cast<std::uint16_t>(text.size() == 1 ? byte(0) : byte(0) << 8 | byte(1));
  token_.text = std::move(text);
}

}  // namespace edumac8
