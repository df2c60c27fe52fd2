/*
 * Splits source text into lines and lines into words, with columns counted in characters by
 * skipping UTF-8 continuation bytes. LexUmsLine first scans the whole line for a control
 * character. It then walks the line word by word until a ';' starts the comment. SplitUmsLines
 * supplies the lines, and UmsColumnAt turns byte offsets back into the same columns for callers.
 */
#include "core/isa/ums_lexer.h"

namespace edumac8 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSeparator(char c) { return c == ',' || c == '='; }
bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  // A tab is left out because it counts as a blank; DEL counts as a control character.
  return (u < 0x20 && c != '\t') || u == 0x7F;
}
// UTF-8 continuation bytes do not start a character.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string UmsUpper(std::string_view word) {
  std::string upper(word);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string UmsQuoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

int UmsColumnAt(std::string_view line, std::size_t offset) {
  int column = 1;
  for (std::size_t i = 0; i < offset && i < line.size(); ++i)
    if (StartsCharacter(line[i])) ++column;
  return column;
}

UmsLine LexUmsLine(std::string_view line) {
  UmsLine out;
  int column = 1;
  std::size_t i = 0;
  // Steps over one whole character (its first byte and any continuation bytes) and counts it as
  // one column.
  const auto advance = [&] {
    ++i;
    while (i < line.size() && !StartsCharacter(line[i])) ++i;
    ++column;
  };
  // This scan runs over the whole line, comment included, with its own column counter c, before
  // any word is read.
  for (std::size_t k = 0, c = 1; k < line.size(); ++k) {
    if (!StartsCharacter(line[k])) continue;
    if (IsControl(line[k])) {
      out.badColumn = static_cast<int>(c);
      break;
    }
    ++c;
  }
  while (i < line.size()) {
    const char c = line[i];
    if (c == ';') {
      out.comment = line.substr(i + 1);
      // column is that of the ';', so the comment's first character sits one column later.
      out.commentColumn = column + 1;
      break;
    }
    if (IsBlank(c)) {
      advance();
      continue;
    }
    UmsToken token{{}, column, i};
    if (IsSeparator(c)) {
      advance();
    } else {
      // A word runs up to a blank, a separator or ';', so "A,R0" gives the three words "A", ","
      // and "R0".
      while (i < line.size() && !IsBlank(line[i]) && !IsSeparator(line[i]) && line[i] != ';')
        advance();
    }
    token.text = line.substr(token.offset, i - token.offset);
    out.tokens.push_back(token);
  }
  return out;
}

std::vector<std::string_view> SplitUmsLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // A CR followed by an LF counts as a single line end.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace edumac8
