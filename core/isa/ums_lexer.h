// The lines and words of an instruction-system source (.UMS). A line splits at its first ';'
// into code and comment; the code splits at blanks (space, tab) into words, and ',' and '='
// are words of their own. Columns count characters (not bytes) from 1, as the editor shows
// them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace edumac8 {

struct UmsToken {
  std::string_view text;
  int column = 0;
  std::size_t offset = 0;  // byte offset in the line
};

struct UmsLine {
  std::vector<UmsToken> tokens;
  std::optional<std::string_view> comment;  // the text after the first ';'
  int commentColumn = 0;                    // column of the comment's first character
  // Column of the first control character other than a tab, anywhere in the line; 0 if none.
  int badColumn = 0;
};

UmsLine LexUmsLine(std::string_view line);

// The lines of a text. CR LF, LF and a lone CR each end a line; a text ending in a line end
// has no empty line after it. A byte-order mark at the start is not part of the first line.
std::vector<std::string_view> SplitUmsLines(std::string_view text);

// The column of byte `offset` of `line`.
int UmsColumnAt(std::string_view line, std::size_t offset);

// A word with its letters a-z upper-cased: the source compares words in any letter case.
std::string UmsUpper(std::string_view word);
// A word as messages quote it: "EMRX".
std::string UmsQuoted(std::string_view word);

}  // namespace edumac8
