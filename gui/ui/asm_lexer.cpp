/*
 * Colours assembly source for a QScintilla editor. The constructor sets a fixed-width font with
 * bold keywords and one colour per style. SetKeywords loads the keyword list, kept in lower case.
 * styleText, called by the editor for a changed range, splits each line into comments, quoted
 * strings, numbers, words and other characters. A word is styled as Keyword when IsKeyword accepts
 * it.
 */
#include "gui/ui/asm_lexer.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QColor>

#include "gui/ui/code_font.h"

namespace edumac8 {
namespace {

bool WordStart(char c) {
  // Characters that may begin a word; digits may only continue one.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '?' || c == '@';
}
bool WordPart(char c) { return WordStart(c) || (c >= '0' && c <= '9'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

AsmLexer::AsmLexer(QObject* parent) : QsciLexerCustom(parent) {
  setDefaultFont(CodeFont());
  setFont(CodeFont());
  QFont bold = CodeFont();
  bold.setBold(true);
  setFont(bold, Keyword);
  setColor(QColor(0x00, 0x00, 0x00), Default);
  setColor(QColor(0x00, 0x30, 0xA0), Keyword);
  setColor(QColor(0x2E, 0x7D, 0x32), Comment);
  setColor(QColor(0x8E, 0x24, 0xAA), Number);
  setColor(QColor(0xA0, 0x50, 0x00), String);
  setPaper(QColor(0xFF, 0xFF, 0xFF));
  setDefaultPaper(QColor(0xFF, 0xFF, 0xFF));
}

void AsmLexer::SetKeywords(std::string_view list) {
  keywords_.clear();
  std::size_t begin = 0;
  // Each keyword ends with a 0xFF byte, and a NUL ends the list early. For example,
  // "MOV\xFFADD\xFF" adds "mov" and "add"; text after the last 0xFF is dropped.
  for (std::size_t i = 0; i < list.size() && list[i] != '\0'; ++i) {
    if (list[i] != '\xFF') continue;
    keywords_.insert(QString::fromLatin1(list.data() + begin, int(i - begin)).toLower());
    begin = i + 1;
  }
}

QString AsmLexer::description(int style) const {
  switch (style) {
    case Default:
      return "Default";
    case Keyword:
      return "Keyword";
    case Comment:
      return "Comment";
    case Number:
      return "Number";
    case String:
      return "String";
  }
  return {};
}

void AsmLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed || end <= start) return;
  // Every line is independent, so styling restarts at the beginning of start's line.
  const int line = int(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
  start = int(ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
  // One extra byte receives the terminating NUL that SCI_GETTEXTRANGE writes; the resize then
  // trims it off.
  QByteArray text(end - start + 1, '\0');
  ed->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, start, end, text.data());
  text.resize(end - start);
  // The runs below must cover the text in order, since each setStyling continues where the last
  // one ended.
  startStyling(start);
  int i = 0;
  const int n = text.size();
  const auto run = [&](int length, int style) {
    setStyling(length, style);
    i += length;
  };
  while (i < n) {
    const char c = text[i];
    int j = i + 1;
    if (c == ';') {
      while (j < n && text[j] != '\n' && text[j] != '\r') ++j;
      run(j - i, Comment);
    } else if (c == '\'' || c == '"') {
      while (j < n && text[j] != c && text[j] != '\n' && text[j] != '\r') ++j;
      // A closing quote belongs to the string; an unclosed string runs to the end of the line.
      if (j < n && text[j] == c) ++j;
      run(j - i, String);
    } else if (Digit(c)) {
      while (j < n && WordPart(text[j])) ++j;
      // A number takes the word characters after its first digit, so 0FFH or 1Ah stays one Number
      // run.
      run(j - i, Number);
    } else if (WordStart(c)) {
      while (j < n && WordPart(text[j])) ++j;
      // The whole word is checked, so a keyword inside a longer name is not highlighted.
      run(j - i, IsKeyword(QString::fromLatin1(text.constData() + i, j - i)) ? Keyword : Default);
    } else {
      // A multi-byte character is styled whole: Scintilla counts bytes.
      while (j < n && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
      // Spaces and line ends are styled Default one byte at a time.
      run(j - i, Default);
    }
  }
}

}  // namespace edumac8
