// The instruction-system source read: every signal and code, every error with its line and
// column, every warning with its line, and the built-in system's oddities.
#include "core/isa/ums_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "core/isa/default_system.h"
#include "core/isa/ins_file.h"
#include "core/isa/ums_vocabulary.h"
#include "core/isa/ums_warnings.h"
#include "core/isa/ums_word.h"
#include "core/platform/text_codec.h"

namespace edumac8 {
namespace {

// The protected groups exactly as the built-in system has them, so that a test source draws
// only the warnings it is about. Six lines.
const std::string kProtected =
    "00H _FATCH_ ; 实验机占用，不可修改。复位后，所有寄存器清0，首先执行 _FATCH_ 指令取指\n"
    "    PCOE EMRD IREN\n"
    "0B8H _INT_ ; 实验机占用，不可修改。进入中断时，实验机硬件产生 _INT_ 指令\n"
    "    X=PC STEN\n"
    "    X=IA ELP\n"
    "    PCOE EMRD IREN\n";
// Every test source below starts with kProtected, so absolute warning and error lines are offset
// by this count.
constexpr int kProtectedLines = 6;

// The first cell of group 10H in a source of one block.
std::uint32_t FirstCell(const std::string& word) {
  // kProtected comes first so that only the word under test can draw a warning; group 10H's first
  // word lands in cell 0x10.
  const UmsBuild b = BuildUms(kProtected + "10H FOO\n    " + word + "\n");
  EXPECT_TRUE(b.ok()) << word << ": " << (b.ok() ? "" : b.errors[0].text);
  return b.uM[0x10];
}

// Naming a signal clears its bit, so the word that names nothing has every bit of the mask set,
// and Low clears just the bit numbered by the signal.
constexpr std::uint32_t kEmpty = kWordMask;
constexpr std::uint32_t Low(Signal s) { return kEmpty & ~(1u << static_cast<int>(s)); }
// The S code sits in bits 0 to 2 and X in bits 5 to 7. For example, Codes(4, 5) writes 100 and 101
// there, giving low byte 0x85 with bits 3 and 4 left set. Code 7 is neutral in both fields, so
// Codes(7, 7) equals kEmpty.
constexpr std::uint32_t Codes(unsigned x, unsigned s) { return (kEmpty & ~0xE7u) | x << 5 | s; }

TEST(UmsWords, EverySignalAndCodeHasItsBits) {
  struct Case {
    const char* text;
    std::uint32_t word;
  };
  const Case cases[] = {
      {"XRD", Low(Signal::XRD)},
      {"EMWR", Low(Signal::EMWR)},
      {"EMRD", Low(Signal::EMRD)},
      {"PCOE", Low(Signal::PCOE)},
      {"EMEN", Low(Signal::EMEN)},
      {"IREN", Low(Signal::IREN)},
      {"EINT", Low(Signal::EINT)},
      {"ELP", Low(Signal::ELP)},
      {"MAREN", Low(Signal::MAREN)},
      {"MAROE", Low(Signal::MAROE)},
      {"OUTEN", Low(Signal::OUTEN)},
      {"STEN", Low(Signal::STEN)},
      {"RRD", Low(Signal::RRD)},
      {"RWR", Low(Signal::RWR)},
      {"FEN", Low(Signal::FEN)},
      {"WEN", Low(Signal::WEN)},
      {"AEN", Low(Signal::AEN)},
      {"X=IN", Codes(0, 7)},
      {"X=IA", Codes(1, 7)},
      {"X=ST", Codes(2, 7)},
      {"X=PC", Codes(3, 7)},
      {"X=ALU", Codes(4, 7)},
      {"X=NONE", kEmpty},
      {"S=ADD", Codes(7, 0)},
      {"S=SUB", Codes(7, 1)},
      {"S=OR", Codes(7, 2)},
      {"S=AND", Codes(7, 3)},
      {"S=ADDC", Codes(7, 4)},
      {"S=SUBC", Codes(7, 5)},
      {"S=CPL", Codes(7, 6)},
      {"S=A", kEmpty},
      {"x = 100  s=101", Codes(4, 5)},  // the codes as three binary digits
      // CN acts only with the shifter: there it is 0 unless written, elsewhere 1 unless "CN=0".
      {"X=SHR", Codes(5, 7) & Low(Signal::CN)},
      {"X=SHL", Codes(6, 7) & Low(Signal::CN)},
      {"X=SHR CN", Codes(5, 7)},
      {"X=SHL CN=1", Codes(6, 7)},
      {"CN", kEmpty},
      {"CN=0", Low(Signal::CN)},
      {"-", kEmpty},
      {"cbffff", 0xCBFFFF},
      {"pcoe EmRd iren", 0xCBFFFF},
      {"CBFFFF PCOE EMRD", 0xCBFFFF},  // a field given twice with the same value
      {"X=ALU S=ADD AEN FEN", 0xFFFE90},
  };
  // Each spelling is checked twice: inside a whole source through FirstCell, and alone through
  // ParseMicroWordText, which gives either the word or an error string. Both must give the same
  // bits.
  for (const Case& c : cases) {
    EXPECT_EQ(FirstCell(c.text), c.word) << c.text;
    const auto parsed = ParseMicroWordText(c.text);
    ASSERT_TRUE(std::holds_alternative<std::uint32_t>(parsed)) << c.text;
    EXPECT_EQ(std::get<std::uint32_t>(parsed), c.word) << c.text;
  }
}

// Writing a word and reading it back gives the word, for every single bit set or cleared in
// either neutral word, every pair of codes with CN both ways, and many random words.
TEST(UmsWords, EveryWordReadsBackAsWritten) {
  // The cases are each of the 24 bits flipped alone in kEmpty and set alone in a zero word, every
  // X, S and CN combination, and 20000 words from a fixed seed so that a failure repeats.
  std::vector<std::uint32_t> words;
  for (int bit = 0; bit < 24; ++bit)
    words.push_back(kEmpty ^ 1u << bit), words.push_back(1u << bit);
  for (unsigned x = 0; x < 8; ++x)
    for (unsigned s = 0; s < 8; ++s)
      for (std::uint32_t cn : {0u, 1u << 9}) words.push_back((kEmpty & ~0x2E7u) | cn | x << 5 | s);
  std::mt19937 random(22);
  for (int i = 0; i < 20000; ++i) words.push_back(random() & kWordMask);
  for (std::uint32_t w : words) {
    const std::string text = MicroWordText(w);
    const auto parsed = ParseMicroWordText(text);
    ASSERT_TRUE(std::holds_alternative<std::uint32_t>(parsed)) << text;
    ASSERT_EQ(std::get<std::uint32_t>(parsed), w) << text;
  }
  // Bits above the word mask are not spelt out, so the text matches that of 0xCBFFFF.
  EXPECT_EQ(MicroWordText(0xFFCBFFFF), "PCOE EMRD IREN") << "the high byte is not the word's";
  EXPECT_EQ(MicroWordText(0xFFFFFF), "-");
  // In 0xFFFEB7 the low byte B7 holds X=101, the shifter, and bit 9 is still set, so CN is
  // written. 0xFFFDFF differs from the empty word only in bit 9 and has no shifter, so it reads
  // CN=0.
  EXPECT_EQ(MicroWordText(0xFFFEB7), "X=SHR CN AEN FEN");
  EXPECT_EQ(MicroWordText(0xFFFDFF), "CN=0");
}

TEST(UmsWords, TheWordEditRefusesWhatIsNoWord) {
  // Each text fails for its own reason: only blanks, only a remark, a high byte the word edit does
  // not take, an unknown name, X given two values, and a control character.
  for (const char* text : {"", "   ; remark", "HIGH=1", "PCOX", "X=ALU X=SHR", "\x01"}) {
    const auto parsed = ParseMicroWordText(text);
    EXPECT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
  }
}

// Lines and columns start at 1, and errors in a group header point at column 1.
struct ErrorCase {
  const char* name;
  std::string source;
  int line, column;
  std::string text;
};

TEST(UmsErrors, EachErrorHasItsLineColumnAndText) {
  // Both remarks pass the 80-byte limit by a little: 81 ASCII bytes, and 41 Chinese characters at
  // two GB2312 bytes each, 82 bytes. Column 11 is the first character after "; " in "10H NOP ; ".
  const std::string comment81 = "; " + std::string(81, 'c');
  const std::string chinese41 = "; " + [] {
    std::string s;
    for (int i = 0; i < 41; ++i) s += "注";
    return s;
  }();
  // The column points at the offending token: EMRX starts at column 10 of "    PCOE EMRX", and the
  // tab after "; a" is at column 12.
  const ErrorCase cases[] = {
      {"UnknownSignal", "10H NOP\n    PCOE EMRX\n", 2, 10, "未知的信号 \"EMRX\""},
      {"CodeWithoutItsField", "10H NOP\n  ALU\n", 2, 3, "未知的信号 \"ALU\"（X 的值写作 X=ALU）"},
      {"UnknownSourceCode", "10H NOP\n X=ADD\n", 2, 4,
       "未知的 X 代码 \"ADD\"（IN IA ST PC ALU SHR SHL NONE）"},
      {"UnknownAluCode", "10H NOP\n S=NOT\n", 2, 4,
       "未知的 S 代码 \"NOT\"（ADD SUB OR AND ADDC SUBC CPL A）"},
      {"FieldWithoutValue", "10H NOP\n PCOE X\n", 2, 7, "缺少 X 的值（如 X=ALU）"},
      {"SourceGivenTwice", "10H NOP\n X=ALU AEN X=SHR\n", 2, 12, "X 两次给出的值不同"},
      {"HexAndSignalDisagree", "10H NOP\n CBFFFF MAROE\n", 2, 9, "MAROE 两次给出的值不同"},
      {"EmptyWordAndSignal", "10H NOP\n - AEN\n", 2, 4, "AEN 两次给出的值不同"},
      {"HighGivenTwice", "10H NOP\n HIGH=1 HIGH=2\n", 2, 9, "HIGH 两次给出的值不同"},
      {"CarryOnlyZeroOrOne", "10H NOP\n CN=2\n", 2, 5, "CN 的值只能是 0 或 1"},
      {"HighAboveAByte", "10H NOP\n HIGH=100H\n", 2, 7, "高字节超出 0～0FFH: 100H"},
      {"StrayEquals", "10H NOP\n PCOE = 1\n", 2, 7, "多余的 \"=\""},
      {"FifthWord", "10H NOP\n -\n -\n -\n -\n  PCOE\n", 6, 3, "一条指令最多 4 条微指令"},
      {"WordBeforeAnyGroup", "; remark\n  PCOE EMRD IREN\n", 2, 3,
       "微指令之前缺少指令组（如 10H ADD A, R?）"},
      {"GroupNotAMultipleOfFour", "12H NOP\n", 1, 1, "指令组必须是 00H～0FCH 中 4 的倍数: 12H"},
      {"GroupBeyondAByte", "100H NOP\n", 1, 1, "指令组必须是 00H～0FCH 中 4 的倍数: 100H"},
      {"GroupUsedTwice", "10H NOP\n\n 10h ADD A, R?\n", 3, 2, "指令组 10H 已在第 1 行定义"},
      {"GroupNotANumber", "1XH NOP\n", 1, 1, "常数错"},
      {"HexStartingWithALetter", "B8H NOP\n", 1, 1, "十六进制数要以数字开头（如 0B8H）"},
      {"UnknownOperandForm", "10H MOV A, R4\n", 1, 12,
       "没有这种操作数形式 \"R4\"（A R? @R? #II MM）"},
      {"MissingComma", "10H MOV A R?\n", 1, 11, "缺 \",\""},
      {"MissingSecondOperand", "10H MOV A,\n", 1, 10, "缺少操作数"},
      {"ThirdOperand", "10H MOV A, R?, MM\n", 1, 14, "行中有多余字符"},
      {"MissingMnemonic", "10H , R?\n", 1, 5, "缺少助记符"},
      {"MnemonicOverTwelve", "10H ABCDEFGHIJKLM\n", 1, 5, "助记符不能大于12个字符"},
      {"MnemonicStartingWithADigit", "10H 2ADD\n", 1, 5, "助记符必须由字符或\"_\"开头"},
      {"MnemonicWithAHyphen", "10H AD-D\n", 1, 5, "助记符只能有字符，数字及\"_\"组成"},
      {"ReservedWord", "10H org\n", 1, 5, "\"ORG\" 是保留字"},
      {"CommentOver80Bytes", "10H NOP " + comment81 + "\n", 1, 11,
       "注释不能大于80个字节（GB2312）"},
      {"ChineseCommentOver80Bytes", "10H NOP " + chinese41 + "\n", 1, 11,
       "注释不能大于80个字节（GB2312）"},
      {"CommentOutsideGb2312", "10H NOP ; ok €\n", 1, 14, "注释中有 GB2312 以外的字符"},
      {"TabInComment", "10H NOP ; a\tb\n", 1, 12, "注释中不能有制表符"},
      {"ControlCharacter", "10H NOP\n  PCOE\x01\n", 2, 7, "非法字符"},
      {"UnknownDirective", ".LOW 1\n", 1, 1, "未知的指示 \".LOW\""},
      {"DirectiveWithoutValue", ".high\n", 1, 1, "缺少 .HIGH 的值（如 .HIGH 0FFH）"},
      // Columns count characters, not bytes.
      {"ColumnAfterChinese", "; 注释\n10H NOP\n  AEN 注\n", 3, 7, "未知的信号 \"注\""},
  };
  // Each source is built alone, without kProtected. It must give exactly one error and no warning,
  // not even for the missing protected groups, since a source with errors builds nothing.
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const UmsBuild b = BuildUms(c.source);
    // If a second error comes back, it is printed to show what else was found.
    ASSERT_EQ(b.errors.size(), 1u) << (b.ok() ? "built" : b.errors[1].text);
    EXPECT_EQ(b.errors[0].line, c.line);
    EXPECT_EQ(b.errors[0].column, c.column);
    EXPECT_EQ(b.errors[0].text, c.text);
    EXPECT_TRUE(b.warnings.empty());
  }
}

TEST(UmsErrors, EveryFaultyLineIsReportedAndNothingIsBuilt) {
  const UmsBuild b =
      BuildUms(kProtected + "10H NOP\n  PCOX\n11H NOP\n  FOO\n10H BAR\n  EMRD\n  PCOE MAROE\n");
  ASSERT_EQ(b.errors.size(), 4u) << "one error per faulty line; the words after a faulty header "
                                    "are checked too";
  EXPECT_EQ(b.errors[0].line, kProtectedLines + 2);
  EXPECT_EQ(b.errors[1].line, kProtectedLines + 3);
  EXPECT_EQ(b.errors[2].line, kProtectedLines + 4);
  EXPECT_EQ(b.errors[3].line, kProtectedLines + 5);
  EXPECT_TRUE(b.warnings.empty()) << "no warning of a word when nothing was built";
}

// In EachWarningHasItsLine the line counts from the body, 0 being its first line. In
// AChangeToAProtectedGroup it is absolute.
struct Warning {
  int line;
  std::string text;
};

// A missing fetch is reported at the group header, and a bus clash at its word. EMEN with EMWR
// writes memory and is no data source. A group with no mnemonic and only empty words needs no
// fetch. The repeat goes on 14H's header, while 18H with @R? is a different instruction.
TEST(UmsWarnings, EachWarningHasItsLine) {
  const struct {
    const char* name;
    std::string body;  // after the protected groups
    std::vector<Warning> warnings;
  } cases[] = {
      {"DataBusDrivenTwice",
       "10H NOP\n  X=ALU RRD AEN\n  MAROE EMEN EMRD WEN\n  PCOE EMRD IREN\n",
       {{1, "数据总线冲突: ALU直通 寄存器值R?"}}},
      {"AllThreeDataSources",
       "10H NOP\n  X=IN RRD EMEN\n  PCOE EMRD IREN\n",
       {{1, "数据总线冲突: 用户IN 寄存器值R? 存贮器值EM"}}},
      {"MemoryWriteIsNoSource", "10H NOP\n  RRD MAROE EMEN EMWR\n  PCOE EMRD IREN\n", {}},
      {"PcAndMarOnTheAddressBus",
       "10H NOP\n  PCOE MAROE\n  PCOE EMRD IREN\n",
       {{1, "地址总线冲突: PC输出 MAR输出"}}},
      {"NoFetch",
       "10H ADD A, R?\n  RRD WEN\n  X=ALU S=ADD AEN FEN\n",
       {{0, "没有含 IREN（取指）的微指令，这条指令永远不会结束"}}},
      {"InstructionWithoutWords",
       "10H NOP\n",
       {{0, "没有含 IREN（取指）的微指令，这条指令永远不会结束"}}},
      {"UndefinedGroupHoldingWords",
       "10H\n  RRD WEN\n",
       {{0, "没有含 IREN（取指）的微指令，这条指令永远不会结束"}}},
      {"UndefinedGroupOfEmptyWords", "10H\n  - HIGH=0FFH\n", {}},
      {"RepeatedInstruction",
       "10H ADD A, R?\n  PCOE EMRD IREN\n14H ADD A, R?\n  PCOE EMRD IREN\n18H ADD A, @R?\n  PCOE "
       "EMRD IREN\n",
       {{2, "与 10H 重复: \"ADD A, R?\"，汇编时只用最后定义的一组"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UmsBuild b = BuildUms(kProtected + c.body);
    ASSERT_TRUE(b.ok()) << b.errors[0].text;
    ASSERT_EQ(b.warnings.size(), c.warnings.size());
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
      EXPECT_EQ(b.warnings[i].line, kProtectedLines + 1 + c.warnings[i].line);
      EXPECT_EQ(b.warnings[i].text, c.warnings[i].text);
    }
  }
}

TEST(UmsWarnings, AChangeToAProtectedGroup) {
  const struct {
    const char* name;
    std::string source;
    std::vector<Warning> warnings;
  } cases[] = {
      {"Unchanged", kProtected, {}},
      {"HighBytesAreNoChange", ".HIGH 12H\n" + kProtected, {}},
      {"BothMissing",
       "10H NOP\n  PCOE EMRD IREN\n",
       {{1, "没有实验机占用的 _FATCH_ 组（00H）"}, {1, "没有实验机占用的 _INT_ 组（0B8H）"}}},
      {"FetchWordChanged",
       kProtected.substr(0, kProtected.find("    PCOE")) + "    PCOE EMRD IREN AEN\n" +
           kProtected.substr(kProtected.find("0B8H")),
       {{1, "改动了实验机占用的 _FATCH_ 组（00H）"}}},
      {"CommentChanged",
       "00H _FATCH_\n  PCOE EMRD IREN\n" + kProtected.substr(kProtected.find("0B8H")),
       {{1, "改动了实验机占用的 _FATCH_ 组（00H）"}}},
      {"InterruptWordAdded", kProtected + "  PCOE\n", {{3, "改动了实验机占用的 _INT_ 组（0B8H）"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UmsBuild b = BuildUms(c.source);
    ASSERT_TRUE(b.ok()) << b.errors[0].text;
    ASSERT_EQ(b.warnings.size(), c.warnings.size());
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
      EXPECT_EQ(b.warnings[i].line, c.warnings[i].line);
      EXPECT_EQ(b.warnings[i].text, c.warnings[i].text);
    }
  }
}

// What the built-in system holds besides instructions and words, and the corners of the
// syntax that must not lose anything.
TEST(UmsOddities, HighBytesUndefinedGroupsAndSpellings) {
  // One source covers .HIGH placed after the protected groups, a group with words but no mnemonic,
  // a lower-case header with a remark, A as a mnemonic, an empty first operand and lower-case
  // operand forms.
  const UmsBuild b = BuildUms(kProtected +
                              ".HIGH 0FFH\n"
                              "04H\n"
                              "  PCOE EMRD IREN\n"
                              "0c0h in ; input\n"
                              "  X=IN AEN HIGH=0\n"
                              "  -\n"
                              "  PCOE EMRD IREN HIGH=34H\n"
                              "0C4H A  ;  two blanks; a semicolon \n"
                              "  PCOE EMRD IREN\n"
                              "0C8H FOO , r?\n"
                              "0CCH _X1 #ii, @R?\n");
  ASSERT_TRUE(b.ok()) << b.errors[0].text;
  // Cell 0 keeps high byte 00 because .HIGH 0FFH comes after it, and 04H's word takes FF. In 0C0H
  // the word's own HIGH=0 overrides .HIGH, "-" gets FF and HIGH=34H gives 0x34CBFFFF.
  EXPECT_EQ(b.uM[0x00], 0x00CBFFFFu) << "the words before .HIGH keep the default 0";
  EXPECT_EQ(b.uM[0x04], 0xFFCBFFFFu);
  EXPECT_FALSE(b.isa.InstrTable[1].defined) << "a group without an instruction holds words";
  EXPECT_EQ(b.uM[0x05], kEmptyCell) << "a cell no word is written for is the empty cell";
  EXPECT_EQ(b.uM[0xC0], 0x00FFFF17u);
  EXPECT_EQ(b.uM[0xC1], 0xFFFFFFFFu) << "\"-\" takes the high byte like any word";
  EXPECT_EQ(b.uM[0xC2], 0x34CBFFFFu);
  const InstrEntry& in = b.isa.InstrTable[0xC0 / 4];
  EXPECT_EQ(in.mnemonic, "IN") << "upper-cased as the instruction-set window does";
  EXPECT_EQ(in.comment, "input");
  EXPECT_EQ(b.isa.InstrTable[0xC4 / 4].mnemonic, "A") << "the window accepts A as a mnemonic";
  EXPECT_EQ(b.isa.InstrTable[0xC4 / 4].comment, " two blanks; a semicolon ")
      << "one blank after ';' is not part of the comment";
  const InstrEntry& foo = b.isa.InstrTable[0xC8 / 4];
  EXPECT_EQ(foo.kind1, OpNone);
  EXPECT_EQ(foo.kind2, OpReg);
  EXPECT_EQ(b.isa.InstrTable[0xCC / 4].kind1, OpImm);
  EXPECT_EQ(b.isa.InstrTable[0xCC / 4].kind2, OpIndirect);
  // Undefined entries as loading an .INS file leaves them.
  InstructionSystem loaded;
  // Group 08H is never mentioned, so its entry must equal what MakeAllUndefined leaves.
  loaded.MakeAllUndefined();
  EXPECT_EQ(b.isa.InstrTable[2].mnemonic, loaded.InstrTable[2].mnemonic);
}

// The LF text is the reference: CR LF, bare CR and a leading UTF-8 byte-order mark must all give
// its exact .INS bytes.
TEST(UmsOddities, LineEndsAndByteOrderMark) {
  const std::string lf = kProtected + "10H NOP\n  PCOE EMRD IREN\n";
  std::string crlf, cr;
  for (char c : lf) {
    crlf += c == '\n' ? "\r\n" : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  const std::string expected = EncodeInsFile(BuildUms(lf).isa, BuildUms(lf).uM);
  for (const std::string& text : {crlf, cr, "\xEF\xBB\xBF" + lf}) {
    const UmsBuild b = BuildUms(text);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(EncodeInsFile(b.isa, b.uM), expected);
  }
  const UmsBuild bad = BuildUms("\r\n\r\n  PCOX\r\n");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.errors[0].line, 3) << "CR LF is one line end";
}

TEST(UmsHints, SignalsCodesAndWordsExplainThemselves) {
  // find takes each token's first occurrence, so "X=" lands on the X of X=ALU and "CN" on the lone
  // CN before HIGH.
  const std::string line = "  PCOE X=ALU S = SUB CN HIGH=0 CBFFFF - FOO ; PCOE";
  const auto hint = [&](const char* word) { return UmsHintAt(line, line.find(word)); };
  EXPECT_EQ(hint("PCOE").value_or(""), "PCOE：PC输出：PC送地址总线ABUS，本步之后PC +1");
  EXPECT_EQ(hint("ALU").value_or(""), "X=ALU（100）：ALU直通，运算器结果D直接送数据总线DBUS");
  EXPECT_EQ(hint("SUB").value_or(""), "S=SUB（001）：减运算，D = A - W");
  // At the field name the hint lists every code, so X=SHL's text is found inside it, while the
  // hint at ALU covers X=ALU alone.
  EXPECT_NE(hint("X=").value_or("").find("X=SHL（110）：ALU左移"), std::string::npos);
  EXPECT_NE(hint("CN").value_or("").find("X=SHR、X=SHL 时写出 CN"), std::string::npos);
  EXPECT_EQ(hint("CBFFFF").value_or(""), "CBFFFF = PCOE EMRD IREN");
  EXPECT_TRUE(hint("HIGH").has_value());
  EXPECT_TRUE(hint("-").has_value());
  EXPECT_FALSE(hint("FOO").has_value());
  // This PCOE lies after ';', so it is remark text.
  EXPECT_FALSE(UmsHintAt(line, line.rfind("PCOE")).has_value()) << "a remark explains nothing";
  EXPECT_FALSE(UmsHintAt(line, 0).has_value()) << "blanks";
  const UmsVocabulary& v = Vocabulary();
  // The 18 signals are the 17 listed in EverySignalAndCodeHasItsBits plus CN, and each field has
  // one code per three-bit value.
  EXPECT_EQ(v.signals.size(), 18u);
  EXPECT_EQ(v.sourceCodes.size(), 8u);
  EXPECT_EQ(v.aluCodes.size(), 8u);
}

}  // namespace
}  // namespace edumac8
