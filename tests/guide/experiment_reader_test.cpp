// The EX.INI reader: the catalogue it builds, every error with its line, and the limits.
#include "core/guide/experiment_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/platform/text_codec.h"
#include "support/error_text.h"

namespace edumac8 {
namespace {

// A catalogue written in UTF-8 with \n, stored as the workbench's files are: GB2312, CR LF.
std::string File(const std::string& utf8, const char* lineEnd = "\r\n") {
  // The loop swaps only the '\n' byte. In UTF-8 every byte of a multi-byte character is 0x80 or
  // above, so no character is split when line ends are replaced byte by byte.
  std::string text;
  for (char c : utf8) {
    if (c == '\n')
      text += lineEnd;
    else
      text += c;
  }
  // The conversion runs after the line ends are in place, so they reach the reader as the same
  // ASCII bytes.
  return Utf8ToGb2312(text);
}

// Expected strings go through the same conversion, so each comparison is byte for byte in the
// file's encoding.
std::string Gb(const std::string& utf8) { return Utf8ToGb2312(utf8); }

// Keeps the catalogue that was filled even when an error is returned, so tests can check what was
// read before the error. An empty error means the parse succeeded.
struct Parsed {
  ExperimentCatalogue catalogue;
  std::optional<CatalogueError> error;
};

// The catalogue is filled in place, and the returned optional error is stored next to it.
Parsed Parse(const std::string& utf8, const char* lineEnd = "\r\n") {
  Parsed p;
  p.error = ParseExperiments(File(utf8, lineEnd), p.catalogue);
  return p;
}

// at(0) throws when no entry was read, so the test fails instead of reading past the vector.
const TExperiment& First(const Parsed& p) { return p.catalogue.Entries.at(0); }

// Names and picture names come back upper-cased ("Exp 1" becomes "EXP 1", "alu.jpg" becomes
// "ALU.JPG"). Block lines keep their case, blanks and tabs. Two fields may share one line, as 电路
// and 波形 do, and a text block may be empty.
TEST(ExperimentReader, ReadsEveryField) {
  const Parsed p = Parse(
      "; 教学实验\n"
      "实验定义 = {\n"
      "  名称 = \"Exp 1 运算器\"\n"
      "\n"
      "  ; a comment between fields\n"
      "  连线 = { {300, 2}, \"Wire a\", {'101', 24}, \"wire b\" }\n"
      "  操作 = { {7, '0101', \"set\"}, {4294967295, 16, \"all\"} }\n"
      "  要求 = {\n"
      "    Keep\tCase\n"
      "  }\n"
      "  目的 = { this rest is ignored\n"
      "line\n"
      "}\n"
      "  说明 = {\n"
      "}\n"
      "  电路 = \"alu.jpg\" 波形 = \"t.jpg\"\n"
      "}\n");
  // The streamed message is printed only when the assertion fails, which is exactly when the error
  // holds a value.
  ASSERT_FALSE(p.error) << p.error->number << " at " << p.error->line;
  ASSERT_EQ(p.catalogue.ExpCount(), 1);
  // Later tests show CurrentExp is 1 once a definition is read and 0 when none is.
  EXPECT_EQ(p.catalogue.CurrentExp, 1);
  const TExperiment& e = First(p);
  EXPECT_EQ(e.Name, Gb("EXP 1 运算器"));
  // Wire fields are single bytes: 300 is 0x12C, so 0x2C = 44 is kept. The quoted '101' is base 2
  // and gives 5.
  ASSERT_EQ(e.WireCount(), 2);
  EXPECT_EQ(e.Wires[0].first, 44);  // the low byte of 300
  EXPECT_EQ(e.Wires[0].second, 2);
  EXPECT_EQ(e.Wires[0].text, "WIRE A");
  EXPECT_EQ(e.Wires[1].first, 5);
  EXPECT_EQ(e.Wires[1].second, 24);
  ASSERT_EQ(e.OpCount(), 2);
  EXPECT_EQ(e.Ops[0].marked, 7);
  // The quoted '0101' is base 2, which gives 5.
  EXPECT_EQ(e.Ops[0].position, 5);
  EXPECT_EQ(e.Ops[0].text, "SET");
  // 4294967295 is 0xFFFFFFFF, which reads as -1 as a signed 32-bit value.
  EXPECT_EQ(e.Ops[1].marked, -1);
  EXPECT_EQ(e.Requirement, std::vector<std::string>{"    Keep\tCase"});
  // The text after 目的's "{" is dropped, and a "}" at the start of a line closes the block.
  EXPECT_EQ(e.Purpose, std::vector<std::string>{"line"});
  EXPECT_TRUE(e.Notes.empty());
  EXPECT_EQ(e.SchematicPicture, "ALU.JPG");
  EXPECT_EQ(e.TimingPicture, "T.JPG");
}

// The same catalogue is parsed with CR LF and with bare LF line ends, and both must give equal
// fields.
TEST(ExperimentReader, LineEndsAndStrings) {
  const std::string text = "实验定义 = {\n名称 = \"ab\n\tcd\"\n要求 = {\nx\n}\n}\n";
  const Parsed crlf = Parse(text, "\r\n");
  const Parsed lf = Parse(text, "\n");
  ASSERT_FALSE(crlf.error);
  ASSERT_FALSE(lf.error);
  // A string may span lines: the line end and the tab are spaces.
  EXPECT_EQ(First(crlf).Name, "AB  CD");
  EXPECT_EQ(First(lf).Name, First(crlf).Name);
  EXPECT_EQ(First(lf).Requirement, First(crlf).Requirement);
  EXPECT_EQ(First(crlf).Requirement, std::vector<std::string>{"x"});
}

TEST(ExperimentReader, DefinitionBraceLine) {
  // The rest of the definition's "{" line is ignored; when "{" ends it, the next line is read.
  const Parsed ignored = Parse("实验定义 = { 名称 = \"X\"\n}\n");
  ASSERT_FALSE(ignored.error);
  // The name is empty because 名称 stood on the skipped "{" line.
  EXPECT_EQ(First(ignored).Name, "");
  const Parsed next = Parse("实验定义 = {\n名称 = \"X\"}\n");
  ASSERT_FALSE(next.error);
  // A "}" right after the string on the same line still closes the definition.
  EXPECT_EQ(First(next).Name, "X");
}

// A block ends at the first line whose first non-blank, non-tab character is "}", and the rest of
// that line is read as fields. Only its opening line may hold a "}" or "{" as text.
TEST(ExperimentReader, TextBlocks) {
  struct Case {
    const char* what;
    const char* block;  // the lines after "要求 = {"
    std::vector<std::string> lines;
    const char* nameAfter;
  };
  const Case cases[] = {
      {"two lines, then a line holding only }", "  one\n  two\n}\n", {"  one", "  two"}, ""},
      {"a first line containing } is text", "a } b\n}\n", {"a } b"}, ""},
      {"a first line holding { is text", "{ braces }\n}\n", {"{ braces }"}, ""},
      {"empty block: reading goes on after }", "} 名称 = \"N\"\n", {}, "N"},
      {"} after blanks and tabs ends it", "x\n \t } 名称 = \"M\"\n", {"x"}, "M"},
      {"; is text inside a block", "; not a comment\n}\n", {"; not a comment"}, ""},
  };
  for (const Case& c : cases) {
    // The block supplies its own closing "}", and the trailing "}\n" closes the definition.
    const Parsed p = Parse(std::string("实验定义 = {\n要求 = {\n") + c.block + "}\n");
    ASSERT_FALSE(p.error) << c.what << ": " << p.error->number << " at " << p.error->line;
    EXPECT_EQ(First(p).Requirement, c.lines) << c.what;
    EXPECT_EQ(First(p).Name, c.nameAfter) << c.what;
  }
}

// 名称 and 要求 replace the earlier value, while 连线 appends, giving 2 wires. A second definition
// starts a new entry.
TEST(ExperimentReader, RepeatedFieldsAddOrReplace) {
  const Parsed p = Parse(
      "实验定义 = {\n"
      "名称 = \"A\" 名称 = \"B\"\n"
      "连线 = { {1, 2}, \"x\" } 连线 = { {3, 4}, \"y\" }\n"
      "要求 = {\nold\n}\n要求 = {\nnew\n}\n"
      "}\n实验定义 = {\n名称 = \"C\"\n}\n");
  ASSERT_FALSE(p.error);
  ASSERT_EQ(p.catalogue.ExpCount(), 2);
  EXPECT_EQ(First(p).Name, "B");
  EXPECT_EQ(First(p).WireCount(), 2);
  EXPECT_EQ(First(p).Requirement, std::vector<std::string>{"new"});
  EXPECT_EQ(p.catalogue.Entries[1].Name, "C");
}

// 4294967296 is 2^32, so it wraps to 0, and 2^32+1 wraps to 1. 2147483648 is 2^31, which becomes
// INT32_MIN. Thirty-three ones keep their low 32 ones, giving -1. Wire bytes 256 and 511 keep 0
// and 255.
TEST(ExperimentReader, NumbersWrapAt32Bits) {
  const Parsed p = Parse(
      "实验定义 = {\n操作 = { {4294967296, 4294967297, \"\"}, {2147483648, "
      "'111111111111111111111111111111111', \"\"} }\n连线 = { {256, 511}, \"\" }\n}\n");
  ASSERT_FALSE(p.error);
  EXPECT_EQ(First(p).Ops[0].marked, 0);
  EXPECT_EQ(First(p).Ops[0].position, 1);
  EXPECT_EQ(First(p).Ops[1].marked, INT32_MIN);
  EXPECT_EQ(First(p).Ops[1].position, -1);  // 33 ones
  EXPECT_EQ(First(p).Wires[0].first, 0);
  EXPECT_EQ(First(p).Wires[0].second, 255);
  // Other characters inside a base-2 number are skipped, across lines too.
  const Parsed spaced = Parse("实验定义 = {\n连线 = { {'1 0\n1x1', 1}, \"\" }\n}\n");
  ASSERT_FALSE(spaced.error);
  // Only the digits 1, 0, 1, 1 count, so the value is 0b1011 = 11.
  EXPECT_EQ(First(spaced).Wires[0].first, 11);
}

// Both names and block lines hold at most 255 bytes and never end on half a two-byte character.
// 253 'A' plus 汉 is exactly 255 bytes. 254 'A' plus 汉 would be 256 bytes, so the character is
// dropped and 254 bytes are kept.
TEST(ExperimentReader, StringsKeepWholeCharactersUpTo255Bytes) {
  const std::string chinese = "汉";  // two bytes in GB2312
  struct Case {
    std::string text;      // UTF-8, inside the quotes
    std::size_t expected;  // bytes kept
  };
  const Case cases[] = {
      {std::string(255, 'A'), 255},
      {std::string(256, 'A'), 255},
      {std::string(253, 'A') + chinese, 255},
      {std::string(254, 'A') + chinese, 254},  // the character would be cut in half
      {std::string(254, 'A') + chinese + "B", 254},
      {std::string(253, 'A') + "丂", 255},  // GBK 81 40: the lowest second byte
      {std::string(254, 'A') + "丂", 254},
  };
  for (const Case& c : cases) {
    // The expected value is the GB2312 form cut to the expected byte count.
    const std::string kept = Gb(c.text).substr(0, c.expected);
    const Parsed name = Parse("实验定义 = {\n名称 = \"" + c.text + "\"\n}\n");
    ASSERT_FALSE(name.error);
    // The streamed size tells which case failed.
    EXPECT_EQ(First(name).Name, kept) << c.text.size();
    const Parsed block = Parse("实验定义 = {\n要求 = {\n" + c.text + "\n}\n}\n");
    ASSERT_FALSE(block.error);
    ASSERT_EQ(First(block).Requirement.size(), 1u);
    EXPECT_EQ(First(block).Requirement[0], kept) << c.text.size();
  }
}

// The file is written as raw bytes so that the pair 0x81, 'a' can appear. The first 'a' stands
// alone and is upper-cased, while the 'a' after 0x81 is the second byte of one character and stays
// lower case.
TEST(ExperimentReader, SecondBytesOfCharactersAreNotUpperCased) {
  // GBK allows a–z as the second byte of a character; only single letters are upper-cased.
  const std::string file =
      "\xCA\xB5\xD1\xE9\xB6\xA8\xD2\xE5 = {\r\n"  // 实验定义
      "\xC3\xFB\xB3\xC6 = \"a\x81"
      "a\"\r\n}\r\n";  // 名称
  ExperimentCatalogue catalogue;
  ASSERT_FALSE(ParseExperiments(file, catalogue));
  EXPECT_EQ(catalogue.Entries.at(0).Name,
            "A\x81"
            "a");
}

TEST(ExperimentReader, BytesBelowKeywordsAreIllegal) {
  // Bytes 128 to 159 start no GB2312 character: outside strings they are illegal.
  ExperimentCatalogue catalogue;
  // The byte sits on the second line, so that line is reported. 1474 is the same number the
  // "illegal character" case below gives.
  const auto error = ParseExperiments(Gb("实验定义 = {\r\n") + "\x90\r\n}\r\n", catalogue);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 1474);
  EXPECT_EQ(error->line, 2);
}

// One malformed catalogue, with the error number and line it must give.
struct ErrorCase {
  const char* what;
  std::string file;  // UTF-8 with \n
  int number;
  int line;
};

TEST(ExperimentReader, ErrorsAndTheirLines) {
  const ErrorCase cases[] = {
      {"empty file", "", 1478, 0},
      {"only comments", "; nothing\n\n", 1478, 2},
      {"first word", "\n名字 = {\n", 1478, 2},
      {"junk after the last definition", "实验定义 = {\n}\n名称\n", 1478, 3},
      {"missing =", "实验定义\n{\n", 1472, 2},
      {"missing { at a line end", "实验定义 =\n名称 = \"A\"\n", 1470, 2},
      {"missing } before an unknown word", "实验定义 = {\n名称 = \"A\"\n名字 = \"B\"\n}\n", 1471,
       3},
      {"end of file inside a definition", "实验定义 = {\n名称 = \"A\"\n", 1471, 2},
      {"end of file after LF-less last line", "实验定义 = {\n名称 = \"A\"", 1471, 2},
      {"illegal character", "实验定义 = {\n名称 = \"A\"\n@\n}\n", 1474, 3},
      {"unterminated string: its quote's line", "实验定义 = {\n名称 = \"A\n\nB\n", 1476, 2},
      {"unterminated base-2 number", "实验定义 = {\n连线 = { {'01\n1, 2}, \"\" }\n}\n", 1477, 2},
      {"number where a string belongs, ending its line", "实验定义 = {\n名称 = 12\n}\n", 1477, 2},
      {"string expected, end of file", "实验定义 = {\n名称 =", 1477, 2},
      {"text block never closed", "实验定义 = {\n要求 = {\nx\ny\n", 1477, 4},
      {"missing = after a field", "实验定义 = {\n名称\n\"A\"\n}\n", 1472, 3},
      {"missing { of a list", "实验定义 = {\n连线 = \n{1, 2}\n}\n", 1470, 3},
      {"missing { of a step", "实验定义 = {\n连线 = { 1, 2 }\n}\n", 1470, 2},
      {"missing , in a wiring step", "实验定义 = {\n连线 = { {1\n2}, \"\" }\n}\n", 1473, 3},
      {"missing , before the wiring text", "实验定义 = {\n连线 = { {1, 2}\n\"\" }\n}\n", 1473, 3},
      {"missing } of a wiring step", "实验定义 = {\n连线 = { {1, 2, \"\" }\n}\n", 1471, 2},
      {"list neither continues nor ends", "实验定义 = {\n连线 = { {1, 2}, \"\"\n名称 }\n}\n", 1471,
       3},
      {"missing } of an operation step", "实验定义 = {\n操作 = { {1, 2, \"\" , }\n}\n", 1471, 2},
      {"number expected", "实验定义 = {\n操作 = { {\n\"x\", 2, \"\"} }\n}\n", 1479, 3},
      {"string where a number belongs", "实验定义 = {\n连线 = { {1, x}, \"\" }\n}\n", 1474, 2},
  };
  // Each case is parsed on its own, and its what text labels any failure.
  for (const ErrorCase& c : cases) {
    const Parsed p = Parse(c.file);
    ASSERT_TRUE(p.error) << c.what;
    EXPECT_EQ(p.error->number, c.number) << c.what;
    EXPECT_EQ(p.error->line, c.line) << c.what;
  }
}

// The third wire step "{5 6}" lacks its comma (1473). The first definition, the second's name and
// its first two wires stay in the catalogue.
TEST(ExperimentReader, WhatWasReadBeforeAnErrorStays) {
  const Parsed p = Parse(
      "实验定义 = {\n名称 = \"ONE\"\n}\n"
      "实验定义 = {\n名称 = \"TWO\"\n连线 = { {1, 2}, \"A\", {3, 4}, \"B\", {5 6}, \"C\" }\n"
      "要求 = {\nkept\n");
  ASSERT_TRUE(p.error);
  EXPECT_EQ(p.error->number, 1473);
  ASSERT_EQ(p.catalogue.ExpCount(), 2);
  EXPECT_EQ(p.catalogue.CurrentExp, 1);
  EXPECT_EQ(p.catalogue.Entries[1].Name, "TWO");
  EXPECT_EQ(p.catalogue.Entries[1].WireCount(), 2);

  const Parsed block = Parse("实验定义 = {\n要求 = {\nkept\nalso\n");
  ASSERT_TRUE(block.error);
  // An unclosed block keeps every line read before the end of the file.
  EXPECT_EQ(First(block).Requirement, (std::vector<std::string>{"kept", "also"}));

  // A file whose first word is not 实验定义 adds no entry and leaves CurrentExp at 0.
  const Parsed none = Parse("名称");
  EXPECT_EQ(none.catalogue.ExpCount(), 0);
  EXPECT_EQ(none.catalogue.CurrentExp, 0);
}

std::string Definitions(int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += "实验定义 = {\n名称 = \"E" + std::to_string(i + 1) + "\"\n}\n";
  return text;
}

std::string Steps(const char* field, int n, bool wiring) {
  std::string text = std::string("实验定义 = {\n") + field + " = {\n";
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += ",\n";
    text += wiring ? "{1, 2}, \"s\"" : "{1, 2, \"s\"}";
  }
  return text + "\n}\n}\n";
}

std::string BlockOf(int lines) {
  std::string text = "实验定义 = {\n说明 = {\n";
  for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\n";
  return text + "}\n}\n";
}

// The limits are 64 definitions, 64 steps per list and 50 lines per block. One more gives 1480,
// 1481, 1482 or 1483, and everything before the excess stays in the catalogue.
TEST(ExperimentReader, Limits) {
  const Parsed full = Parse(Definitions(64));
  ASSERT_FALSE(full.error);
  EXPECT_EQ(full.catalogue.ExpCount(), 64);
  const Parsed over = Parse(Definitions(65));
  ASSERT_TRUE(over.error);
  EXPECT_EQ(over.error->number, 1480);
  EXPECT_EQ(over.error->line, 64 * 3 + 1);  // the 65th 实验定义
  EXPECT_EQ(over.catalogue.ExpCount(), 64);

  struct StepCase {
    const char* field;
    bool wiring;
    int error;
  };
  for (const StepCase& c : {StepCase{"连线", true, 1481}, StepCase{"操作", false, 1482}}) {
    const Parsed ok = Parse(Steps(c.field, 64, c.wiring));
    ASSERT_FALSE(ok.error) << c.field;
    EXPECT_EQ(c.wiring ? First(ok).WireCount() : First(ok).OpCount(), 64);
    const Parsed excess = Parse(Steps(c.field, 65, c.wiring));
    ASSERT_TRUE(excess.error) << c.field;
    EXPECT_EQ(excess.error->number, c.error);
    EXPECT_EQ(excess.error->line, 2 + 65);  // the 65th step's "{"
    EXPECT_EQ(c.wiring ? First(excess).WireCount() : First(excess).OpCount(), 64);
  }

  const Parsed fifty = Parse(BlockOf(50));
  ASSERT_FALSE(fifty.error);
  EXPECT_EQ(First(fifty).Notes.size(), 50u);
  const Parsed fiftyOne = Parse(BlockOf(51));
  ASSERT_TRUE(fiftyOne.error);
  EXPECT_EQ(fiftyOne.error->number, 1483);
  EXPECT_EQ(fiftyOne.error->line, 2 + 51);
  EXPECT_EQ(First(fiftyOne).Notes.size(), 50u);
}

// The box text is the error's message, three spaces, "行：" and the line number.
TEST(ExperimentReader, ErrorBoxTexts) {
  EXPECT_EQ(ErrorBoxText({1478, 3}), "命令错   行：3");
  EXPECT_EQ(ErrorBoxText({1470, 1}), "缺 \"{\"   行：1");
  EXPECT_EQ(ErrorBoxText({1476, 2}), "字符串错   行：2");
  EXPECT_EQ(ErrorBoxText({1483, 60}), "文字超过 50 行   行：60");
}

TEST(ExperimentReader, LoadExperimentsFromTheHelpDirectory) {
  namespace fs = std::filesystem;
  // The process id gives each run its own directory.
  const fs::path dir = fs::temp_directory_path() / ("guide_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The trailing "/" is needed because the file name is appended directly, as the expected message
  // shows.
  const std::string help = dir.string() + "/";
  ExperimentCatalogue catalogue;
  // A leftover entry shows that a failed read empties the catalogue.
  catalogue.Entries.emplace_back();
  EXPECT_EQ(test::TextOf(LoadExperiments(help, catalogue)), "读文件错: " + help + "EX.INI");
  EXPECT_EQ(catalogue.ExpCount(), 0);
  EXPECT_EQ(catalogue.CurrentExp, 0);

  // A directory of that name gives the same read error as a missing file.
  fs::create_directories(dir / "EX.INI");  // a directory is not a readable catalogue
  EXPECT_EQ(test::TextOf(LoadExperiments(help, catalogue)), "读文件错: " + help + "EX.INI");
  fs::remove(dir / "EX.INI");

  std::ofstream(dir / "EX.INI", std::ios::binary) << File(Definitions(2) + "?\n");
  EXPECT_EQ(test::TextOf(LoadExperiments(help, catalogue)), "非法字符   行：7");
  EXPECT_EQ(catalogue.ExpCount(), 2);
  EXPECT_EQ(catalogue.CurrentExp, 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace edumac8
