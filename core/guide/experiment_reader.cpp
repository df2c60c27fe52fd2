/*
 * Builds an ExperimentCatalogue from EX.INI bytes. Parser pulls tokens from CatalogueLexer,
 * matches each entry's fields by keyword and appends them to Entries. Every error is thrown as
 * CatalogueError and caught in ParseExperiments, so the entries read before it stay.
 * ReadExperimentFile reads the file first and turns a failure or parse error into an Error with
 * the Catalogue role.
 */
#include "core/guide/experiment_reader.h"

#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"
#include "core/text/messages.h"

namespace edumac8 {
namespace {

// The keywords as the file spells them (GB2312).
struct Keywords {
  // The keywords are recoded to GB2312 so they compare byte for byte with the lexer's keyword
  // tokens.
  std::string definition = Utf8ToGb2312("实验定义");
  std::string name = Utf8ToGb2312("名称");
  std::string wiring = Utf8ToGb2312("连线");
  std::string operation = Utf8ToGb2312("操作");
  std::string requirement = Utf8ToGb2312("要求");
  std::string purpose = Utf8ToGb2312("目的");
  std::string notes = Utf8ToGb2312("说明");
  std::string schematic = Utf8ToGb2312("电路");
  std::string timing = Utf8ToGb2312("波形");
};

class Parser {
 public:
  Parser(std::string_view file, ExperimentCatalogue& catalogue)
      : lexer_(file), catalogue_(catalogue) {}

  void Parse() {
    Token t = lexer_.Next();
    // An empty file, or one holding only comments, is an error.
    if (t.kind == Token::Kind::End) throw CatalogueError{1478, t.line};
    for (;;) {
      if (!IsKeyword(t, words_.definition)) throw CatalogueError{1478, t.line};
      if (catalogue_.ExpCount() == kMaxExperiments) throw CatalogueError{1480, t.line};
      Expect('=', 1472);
      const Token open = Expect('{', 1470);
      // Anything after the "{" on its line is skipped.
      lexer_.SkipAfterLine(open.line);
      // The entry is appended before its fields are read, so an error keeps the partial entry.
      catalogue_.Entries.emplace_back();
      t = ReadFields(catalogue_.Entries.back());
      // Fields end at the first token that is not a field keyword, and that token must close the
      // entry.
      if (!t.Is('}')) throw CatalogueError{1471, t.line};
      t = lexer_.Next();
      // After a "}", the file may end; otherwise the next token must start another definition.
      if (t.kind == Token::Kind::End) return;
    }
  }

 private:
  static bool IsKeyword(const Token& t, const std::string& word) {
    return t.kind == Token::Kind::Keyword && t.text == word;
  }

  Token Expect(char punct, int error) {
    Token t = lexer_.Next();
    if (!t.Is(punct)) throw CatalogueError{error, t.line};
    return t;
  }

  std::uint32_t ExpectNumber() {
    const Token t = lexer_.Next();
    if (t.kind != Token::Kind::Number) throw CatalogueError{1479, t.line};
    return t.number;
  }

  std::string ExpectString() {
    Token t = lexer_.Next();
    if (t.kind != Token::Kind::String) throw CatalogueError{1477, t.line};
    return std::move(t.text);
  }

  // "=" string
  std::string StringField() {
    Expect('=', 1472);
    return ExpectString();
  }

  // Reads fields until a token that is not a field's keyword, and returns that token.
  Token ReadFields(TExperiment& e) {
    // Fields may come in any order and may repeat. A later text field or block replaces the
    // earlier one, while repeated step lists append.
    for (;;) {
      Token t = lexer_.Next();
      if (IsKeyword(t, words_.name)) {
        e.Name = StringField();
      } else if (IsKeyword(t, words_.schematic)) {
        e.SchematicPicture = StringField();
      } else if (IsKeyword(t, words_.timing)) {
        e.TimingPicture = StringField();
      } else if (IsKeyword(t, words_.wiring)) {
        ReadList([&] { ReadWireStep(e); });
      } else if (IsKeyword(t, words_.operation)) {
        ReadList([&] { ReadOpStep(e); });
      } else if (IsKeyword(t, words_.requirement)) {
        ReadBlock(e.Requirement);
      } else if (IsKeyword(t, words_.purpose)) {
        ReadBlock(e.Purpose);
      } else if (IsKeyword(t, words_.notes)) {
        ReadBlock(e.Notes);
      } else {
        return t;
      }
    }
  }

  // "=" "{" step { "," step } "}"
  template <typename ReadStep>
  void ReadList(ReadStep readStep) {
    Expect('=', 1472);
    Expect('{', 1470);
    for (;;) {
      // Every list needs at least one step, so "{}" fails in readStep's Expect('{').
      readStep();
      const Token t = lexer_.Next();
      if (t.Is('}')) return;
      if (!t.Is(',')) throw CatalogueError{1471, t.line};
    }
  }

  // "{" number "," number "}" "," string
  void ReadWireStep(TExperiment& e) {
    const Token open = Expect('{', 1470);
    // The check runs before a step is added, so the error comes on step kMaxSteps + 1.
    if (e.WireCount() == kMaxSteps) throw CatalogueError{1481, open.line};
    WireStep step;
    // Only the low byte is kept; for example, 300 becomes 44.
    step.first = static_cast<std::uint8_t>(ExpectNumber());
    Expect(',', 1473);
    step.second = static_cast<std::uint8_t>(ExpectNumber());
    Expect('}', 1471);
    Expect(',', 1473);
    step.text = ExpectString();
    e.Wires.push_back(std::move(step));
  }

  // "{" number "," number "," string "}"
  void ReadOpStep(TExperiment& e) {
    const Token open = Expect('{', 1470);
    if (e.OpCount() == kMaxSteps) throw CatalogueError{1482, open.line};
    OpStep step;
    step.marked = static_cast<std::int32_t>(ExpectNumber());
    Expect(',', 1473);
    step.position = static_cast<std::int32_t>(ExpectNumber());
    Expect(',', 1473);
    step.text = ExpectString();
    Expect('}', 1471);
    e.Ops.push_back(std::move(step));
  }

  // "=" "{" and the lines after the "{" line, up to a line that begins with "}".
  void ReadBlock(std::vector<std::string>& block) {
    Expect('=', 1472);
    const Token open = Expect('{', 1470);
    block.clear();
    // The block's lines are the raw lines after the "{" line.
    lexer_.ReadBlock(open.line, block, kMaxBlockLines, 1483);
  }

  const Keywords words_;
  CatalogueLexer lexer_;
  ExperimentCatalogue& catalogue_;
};

}  // namespace

std::optional<CatalogueError> ParseExperiments(std::string_view file,
                                               ExperimentCatalogue& catalogue) {
  catalogue = ExperimentCatalogue{};
  std::optional<CatalogueError> error;
  try {
    Parser(file, catalogue).Parse();
  } catch (const CatalogueError& e) {
    error = e;
  }
  // The first entry is selected even when an error stopped the reading after it.
  catalogue.CurrentExp = catalogue.ExpCount() > 0 ? 1 : 0;
  return error;
}

std::string ErrorBoxText(const CatalogueError& error) {
  return MessageText(error.number) + "   行：" + std::to_string(error.line);
}

std::optional<Error> ReadExperimentFile(const std::string& path, ExperimentCatalogue& catalogue) {
  catalogue = ExperimentCatalogue{};
  const ErrorOr<std::string> file = ReadWholeFile(path);
  // A read failure keeps its kind, with no detail.
  if (!file) return Error{file.error().kind, path, {}, FileRole::Catalogue};
  if (const auto error = ParseExperiments(*file, catalogue))
    return Error{ErrorKind::Format, path, ErrorBoxText(*error), FileRole::Catalogue};
  return std::nullopt;
}

std::optional<Error> LoadExperiments(const std::string& helpDir, ExperimentCatalogue& catalogue) {
  // helpDir is joined directly, so it must end with a path separator.
  return ReadExperimentFile(helpDir + "EX.INI", catalogue);
}

}  // namespace edumac8
