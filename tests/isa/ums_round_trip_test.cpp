// The instruction-system source is exact: a system written as text builds back to the same
// .INS bytes (the built-in system, the shipped sample, 1,000 random systems), and a source
// that builds gives the same .INS once more after being written and built again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/isa/default_system.h"
#include "core/isa/ins_file.h"
#include "core/isa/ums_file.h"
#include "core/isa/ums_lexer.h"
#include "core/isa/ums_reader.h"
#include "core/isa/ums_writer.h"
#include "core/machine/micro_word.h"
#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"

namespace edumac8 {
namespace {

// A system as an .INS file carries it: the instruction table and the micro program, which uM{}
// value-initialises.
struct System {
  InstructionSystem isa;
  MicroProgram uM{};
};

// Systems are compared by their .INS bytes throughout, so anything the file carries that differs
// shows up as a byte mismatch.
std::string InsBytes(const System& s) { return EncodeInsFile(s.isa, s.uM); }

// A built system must be what loading its .INS file gives, derived tables included.
void ExpectSameAsLoaded(const UmsBuild& built) {
  // The system goes through a real file so that the tables and keyword entries LoadInsFile derives
  // can be set against the ones BuildUms derived. The load must return something false for the
  // test to go on, and the micro program it loads is not looked at.
  InstructionSystem loaded;
  MicroProgram unused{};
  const std::string path = testing::TempDir() + "ums_round_trip.INS";
  ASSERT_TRUE(WriteFileAtomic(path, EncodeInsFile(built.isa, built.uM)));
  ASSERT_FALSE(LoadInsFile(path, loaded, unused));
  EXPECT_EQ(built.isa.OpLengthTable, loaded.OpLengthTable);
  EXPECT_EQ(built.isa.InstrTextTable, loaded.InstrTextTable);
  EXPECT_EQ(built.isa.EditorKeywordList, loaded.EditorKeywordList);
  for (int i = 0; i < kEntries; ++i) {
    EXPECT_EQ(built.isa.InstrTable[i].mnemonic, loaded.InstrTable[i].mnemonic) << i;
    EXPECT_EQ(built.isa.InstrTable[i].length, loaded.InstrTable[i].length) << i;
  }
  for (int k = 0; k < kKeywordCapacity; ++k) {
    EXPECT_EQ(built.isa.keywords.entries[k].spelling, loaded.keywords.entries[k].spelling);
    EXPECT_EQ(built.isa.keywords.entries[k].value, loaded.keywords.entries[k].value);
  }
}

// The built-in system's source must have no problem, build without warnings and give back the same
// bytes.
TEST(UmsRoundTrip, TheBuiltInSystem) {
  System builtIn;
  builtIn.isa.LoadDefaults(builtIn.uM);
  const UmsSource source = UmsSourceOf(builtIn.isa, builtIn.uM);
  EXPECT_FALSE(source.problem);
  const UmsBuild built = BuildUms(source.text);
  ASSERT_TRUE(built.ok()) << built.errors[0].text;
  EXPECT_TRUE(built.warnings.empty()) << built.warnings[0].text;
  EXPECT_EQ(EncodeInsFile(built.isa, built.uM), InsBytes(builtIn));
  ExpectSameAsLoaded(built);
}

// The shipped sample must equal the built-in system byte for byte. It must also be GB2312 with CR
// LF line ends and give each word its own commented line.
TEST(UmsRoundTrip, TheShippedSampleIsTheBuiltInSystem) {
  const std::string path = std::string(EDUMAC8_SAMPLES_DIR) + "/default.ums";
  const ErrorOr<UmsBuild> file = BuildUmsFile(path);
  ASSERT_TRUE(file) << ErrorText(file.error());
  const UmsBuild& built = *file;
  ASSERT_TRUE(built.ok()) << built.errors[0].line << ": " << built.errors[0].text;
  EXPECT_TRUE(built.warnings.empty());
  System builtIn;
  builtIn.isa.LoadDefaults(builtIn.uM);
  EXPECT_EQ(EncodeInsFile(built.isa, built.uM), InsBytes(builtIn)) << "byte for byte";

  // Written as the workbench writes text, and every micro-word explained on its line.
  const std::string bytes = *ReadWholeFile(path);
  ASSERT_TRUE(DecodeGb2312(bytes).has_value());
  // The first LF sits right after the first CR LF, so the first line end is CR LF.
  EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1) << "CR LF line ends";
  const std::string text = *DecodeGb2312(bytes);
  int words = 0;
  for (std::string_view line : SplitUmsLines(text)) {
    const UmsLine lexed = LexUmsLine(line);
    // Word lines are the indented lines with tokens, so headers, remark lines and blank lines are
    // skipped.
    if (lexed.tokens.empty() || line.front() != ' ') continue;
    ++words;
    EXPECT_TRUE(lexed.comment && lexed.comment->size() > 3) << line;
  }
  // The built-in routines end in empty cells only: every other cell is a word of the sample.
  EXPECT_EQ(words, std::count_if(kDefaultMicroProgram.begin(), kDefaultMicroProgram.end(),
                                 [](std::uint32_t cell) { return cell != kEmptyCell; }));
}

// GB2312 text of up to `maxBytes` bytes: printable ASCII (';' and '"' included, blanks at
// either end) and Chinese characters.
std::string RandomGb2312Text(std::mt19937& random, std::size_t maxBytes) {
  // The length is drawn from 0 to maxBytes inclusive. A Chinese character has a lead byte from
  // 0xB0 to 0xD6 and a trail byte from 0xA1 to 0xFE, since the modulo leaves out the upper bound.
  // It is added only when both bytes still fit, so the text never passes the length.
  std::string text;
  const std::size_t length = random() % (maxBytes + 1);
  while (text.size() < length) {
    if (random() % 3 == 0 && text.size() + 2 <= length) {
      text += static_cast<char>(0xB0 + random() % (0xD7 - 0xB0));
      text += static_cast<char>(0xA1 + random() % (0xFF - 0xA1));
    } else {
      text += static_cast<char>(0x20 + random() % (0x7F - 0x20));
    }
  }
  return text;
}

// A mnemonic has 1 to 12 characters, starting with a letter or '_', which keeps to the reader's
// 12-character limit. A draw that hits a listed reserved spelling is redrawn, and sizeof - 1
// leaves out the terminating null.
std::string RandomMnemonic(std::mt19937& random) {
  static const std::set<std::string> kReserved = {"DB", "DS",  "DW", "ELSE", "END", "ENDIF", "EQU",
                                                  "IF", "ORG", "R0", "R1",   "R2",  "R3"};
  static const char kFirst[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  static const char kRest[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
  for (;;) {
    std::string name(1, kFirst[random() % (sizeof kFirst - 1)]);
    const std::size_t length = 1 + random() % 12;
    while (name.size() < length) name += kRest[random() % (sizeof kRest - 1)];
    if (!kReserved.count(name)) return name;
  }
}

// One cell in six is the empty cell, one in six an empty word under a random high byte, two in six
// any 32-bit value, and two in six a random word under high byte 00 or FF.
std::uint32_t RandomCell(std::mt19937& random) {
  switch (random() % 6) {
    case 0:
      return kEmptyCell;
    case 1:
      return (random() % 256) << 24 | kWordMask;  // an empty word with any high byte
    case 2:
    case 3:
      return random();
    default:
      return (random() % 2 ? 0xFF000000u : 0u) | (random() & kWordMask);
  }
}

// Each group is defined with chance 1/2, and an undefined one still holds words with chance 1/3;
// the rest stay empty cells. Remarks reach the 80-byte limit, and RebuildDerived runs once after
// every entry is set.
System RandomSystem(std::mt19937& random) {
  System s;
  s.isa.MakeAllUndefined();
  for (int g = 0; g < kEntries; ++g) {
    const bool defined = random() % 2, holdsWords = defined || random() % 3 == 0;
    for (int c = 0; c < 4; ++c) s.uM[4 * g + c] = holdsWords ? RandomCell(random) : kEmptyCell;
    if (defined)
      s.isa.SetEntry(RandomMnemonic(random), static_cast<std::uint8_t>(4 * g), random() % 6,
                     random() % 6, RandomGb2312Text(random, 80));
  }
  s.isa.RebuildDerived();
  return s;
}

// Each system's text is encoded as a file, decoded again and built, and it must give back the
// system's .INS bytes. Every hundredth system, ten in all, also goes through a loaded .INS file.
TEST(UmsRoundTrip, ThousandRandomSystems) {
  std::mt19937 random(2222);
  for (int n = 0; n < 1000; ++n) {
    const System s = RandomSystem(random);
    const UmsSource source = UmsSourceOf(s.isa, s.uM);
    ASSERT_FALSE(source.problem) << n << ": " << *source.problem << "\n" << source.text;
    // Through the file as ins-text writes it and ins-build reads it.
    const std::optional<std::string> file = EncodeUmsFile(source.text);
    ASSERT_TRUE(file.has_value()) << n;
    const UmsBuild built = BuildUms(DecodeTextFile(*file)->utf8);
    ASSERT_TRUE(built.ok()) << n << ": " << built.errors[0].text;
    ASSERT_EQ(EncodeInsFile(built.isa, built.uM), InsBytes(s)) << n << "\n" << source.text;
    if (n % 100 == 0) ExpectSameAsLoaded(built);
  }
}

// A source spelt as people write them: any letter case, words in any order, codes in binary,
// hex words, empty words, high bytes, remarks, blank lines and tabs.
std::string RandomSource(std::mt19937& random) {
  // Groups come from a shuffled list, so no group repeats within a source. Group numbers and the
  // .HIGH value are written in decimal with no suffix. Sources the reader rejects are skipped by
  // the test.
  static const char* const kSignals[] = {"PCOE",  "MAROE", "EMEN", "EMRD", "XRD",   "RRD",
                                         "IREN",  "AEN",   "WEN",  "RWR",  "MAREN", "STEN",
                                         "OUTEN", "ELP",   "EMWR", "FEN",  "EINT",  "cn"};
  static const char* const kExtras[] = {"X=ALU", "x=shr", "X = 110",   "S=ADDC", "s=101",
                                        "S=A",   "CN=0",  "HIGH=0FFH", "high=12"};
  static const char* const kWholeWords[] = {"-", "cbffff", "FFFE90", "- HIGH=3"};
  static const char* const kForms[] = {"", "A", "R?", "@R?", "#II", "MM", "a", "r?"};
  auto pick = [&](auto& list) { return list[random() % std::size(list)]; };
  std::string text;
  if (random() % 2) text += ".HIGH " + std::to_string(random() % 256) + "\n";
  std::vector<int> groups(kEntries);
  for (int g = 0; g < kEntries; ++g) groups[g] = g;
  std::shuffle(groups.begin(), groups.end(), random);
  const int blocks = 1 + random() % 20;
  for (int b = 0; b < blocks; ++b) {
    text += std::to_string(4 * groups[b]) + (random() % 2 ? "\t" : " ");
    if (random() % 4) {
      text += RandomMnemonic(random);
      const char *k1 = pick(kForms), *k2 = pick(kForms);
      if (*k1) text += std::string(" ") + k1;
      // With no first operand the comma follows a blank, as in "FOO , r?".
      if (*k2) text += std::string(*k1 ? "," : " ,") + k2;
      if (random() % 2) text += " ; " + Gb2312ToUtf8(RandomGb2312Text(random, 40));
    }
    text += "\n";
    const int words = random() % 5;
    for (int w = 0; w < words; ++w) {
      text += "  ";
      const int names = 1 + random() % 4;
      if (random() % 5 == 0) {
        text += std::string(pick(kWholeWords)) + " ";
      } else {
        for (int i = 0; i < names; ++i) text += std::string(pick(kSignals)) + " ";
        if (random() % 2) text += std::string(pick(kExtras)) + " ";
      }
      text += random() % 3 ? "\n" : "; remark\n";
    }
    if (random() % 3 == 0) text += "\n; a remark line\n";
  }
  return text;
}

// Each accepted source is written back by WriteUms and built again, and the .INS bytes must match.
// Writing the second build must give the same text, so the writer's output is a fixed point.
TEST(UmsRoundTrip, AnAcceptedSourceBuildsTheSameAfterWritingIt) {
  std::mt19937 random(22);
  int accepted = 0;
  for (int n = 0; n < 1000; ++n) {
    const std::string text = RandomSource(random);
    const UmsBuild first = BuildUms(text);
    if (!first.ok()) continue;
    ++accepted;
    const std::string written = WriteUms(first.isa, first.uM);
    const UmsBuild second = BuildUms(written);
    ASSERT_TRUE(second.ok()) << text << "\n--\n" << written << "\n" << second.errors[0].text;
    ASSERT_EQ(EncodeInsFile(second.isa, second.uM), EncodeInsFile(first.isa, first.uM))
        << text << "\n--\n"
        << written;
    EXPECT_EQ(WriteUms(second.isa, second.uM), written);
  }
  // Without enough accepted sources the writer would hardly be exercised.
  EXPECT_GT(accepted, 300) << "the sources must reach the writer";
}

// A system loaded from someone else's .INS file may hold what no source can say; the writer
// says so instead of giving a source that builds into something else.
TEST(UmsRoundTrip, WhatASourceCannotCarryIsReported) {
  // Each case puts one entry at group 10H of the built-in system and reads the problem UmsSourceOf
  // reports, empty when the entry can be written. Reading upper-cases mnemonics, so "add" would
  // not come back as written, and in "A B" the B would be read as an operand form.
  const struct {
    const char* name;
    std::string mnemonic, comment;
    std::string problem;
  } cases[] = {
      {"ReservedWord", "ORG", "", "指令组 10H: \"ORG\" 是保留字"},
      {"LowerCase", "add", "", "指令组 10H 不能写成源文件"},
      {"Blank", "A B", "", "指令组 10H: 没有这种操作数形式 \"B\"（A R? @R? #II MM）"},
      {"Empty", "", "", "指令组 10H 不能写成源文件"},
      {"NotGb2312", "ADD", "\x81\x40", "指令组 10H: 注释中有 GB2312 以外的字符"},
      {"Expressible", "ADD", "ok", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    System s;
    s.isa.LoadDefaults(s.uM);
    s.isa.SetEntry(c.mnemonic, 0x10, OpA, OpReg, c.comment);
    s.isa.RebuildDerived();
    EXPECT_EQ(UmsSourceOf(s.isa, s.uM).problem.value_or(""), c.problem);
  }
}

}  // namespace
}  // namespace edumac8
