/*
 * Checks that GenerateVhdl turns an instruction system and a machine into three line lists: the
 * micro-program VHDL, the combinational VHDL and the memory image. It also checks that
 * WriteVhdlFiles puts those lists on disk. The first fixture loads the default microcode into
 * machine.uM and lets a test change cells of uM or EM before generating. The test then compares
 * exact lines, using Count, HasLineStartingWith and Block to pick lines out. The second fixture
 * makes a fresh temporary directory for each test and generates once in SetUp. Its tests cover
 * encoding, CR LF line ends, replacement on a second run, and that a failed set leaves the old
 * files and no extra entries.
 */
#include "core/vhdl/vhdl_generator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/isa/default_system.h"
#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"

namespace edumac8 {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Counts whole-line matches only, so a test can assert that a line appears exactly once or not at
// all.
std::size_t Count(const Lines& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

bool HasLineStartingWith(const Lines& lines, const std::string& start) {
  // rfind starting at position 0 can only match at 0, so this is a prefix test on each line.
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

// The lines from the one that equals `first` up to, not including, the next that equals
// `end`.
Lines Block(const Lines& lines, const std::string& first, const std::string& end) {
  auto b = std::find(lines.begin(), lines.end(), first);
  // The search for `end` starts at `first`. If `first` is absent, b is end() and the block is
  // empty; if `end` never follows, the block runs to the last line.
  auto e = std::find(b, lines.end(), end);
  return Lines(b, e);
}

class VhdlGenerator : public testing::Test {
 protected:
  // The defaults are written into machine.uM before each test, so a test body only changes the
  // cells it cares about.
  VhdlGenerator() { isa.LoadDefaults(machine.uM); }

  // Reads isa and machine at call time, so changes made to machine.uM or machine.EM after
  // construction show up in the output.
  VhdlFiles Generate() { return GenerateVhdl(isa, machine); }
  // There is one text per group of four micro addresses: Text(0x10) reads entry 4 and Text(0xEC)
  // reads entry 59.
  const std::string& Text(int opcode) const { return isa.InstrTextTable[opcode / 4]; }

  InstructionSystem isa;
  Machine machine;
};

TEST_F(VhdlGenerator, RomHasOneLinePerMicroAddressWithTheGroupTextEveryFourth) {
  const VhdlFiles f = Generate();
  // The block is the CASE line, 256 WHEN lines and the WHEN OTHERS line, so rom[1 + a] is micro
  // address a.
  const Lines rom = Block(f.micro, "    CASE uPC IS", "    END CASE;");
  ASSERT_EQ(rom.size(), 1u + 256u + 1u);
  // Only the first address of a group carries a trailing comment, and the spaces after _FATCH_ are
  // part of the expected text; address 0x01 in the next check has no comment.
  EXPECT_EQ(rom[1 + 0x00],
            R"(      WHEN "00000000" => uM <= "110010111111111111111111"; -- _FATCH_  )");
  EXPECT_EQ(rom[1 + 0x01], R"(      WHEN "00000001" => uM <= "111111111111111111111111";)");
  EXPECT_EQ(rom[1 + 0x04],
            R"(      WHEN "00000100" => uM <= "110010111111111111111111"; -- UNDEF)");
  EXPECT_EQ(rom[1 + 0x10],
            R"(      WHEN "00010000" => uM <= "111111111111011111101111"; -- )" + Text(0x10));
  // Every choice of std_logic that is not a binary address gets an inactive word.
  EXPECT_EQ(rom.back(), "      WHEN OTHERS => uM <= (OTHERS => '1');");
  // The catch-all with (OTHERS => '1') belongs to the micro file alone.
  EXPECT_EQ(Count(f.combinational, rom.back()), 0u);
}

TEST_F(VhdlGenerator, RomWritesOnlyTheLow24BitsOfACell) {
  // Setting only the top byte of the cell must leave the output unchanged, because just the low 24
  // bits become the 24 binary digits.
  machine.uM[0x21] = 0xFFCBFFFF;
  const Lines high = Generate().micro;
  machine.uM[0x21] = 0x00CBFFFF;
  EXPECT_EQ(Generate().micro, high);
  EXPECT_EQ(Count(high, R"(      WHEN "00100001" => uM <= "110010111111111111111111";)"), 1u);
}

TEST_F(VhdlGenerator, XrdDecoderOfTheDefaultsHasTheOneWordOfRead) {
  // The expected decoder is four lines: a header, CASE STATUS, one WHEN with '0', and OTHERS with
  // '1'. The comment on the WHEN carries the text of the group holding that STATUS value (0x91 / 4
  // gives the 0x90 group).
  const Lines xrd = Block(Generate().combinational, "    -- XRD 1", "    END CASE;");
  const Lines want = {
      "    -- XRD 1",
      "    CASE STATUS IS",
      R"(      WHEN "10010001" => XRD <= '0'; -- )" + Text(0x90),
      "      WHEN OTHERS     => XRD <= '1';",
  };
  EXPECT_EQ(xrd, want);
}

TEST_F(VhdlGenerator, EveryDefaultSignalHasACaseDecoderAndEintOneWhenLine) {
  const Lines c = Generate().combinational;
  for (int bit = 0; bit < 24; ++bit) {
    const std::string name = SignalName(bit);
    // The space after the name keeps one signal's header from matching a longer name that starts
    // with it.
    EXPECT_TRUE(HasLineStartingWith(c, "    -- " + name + " ")) << name;
    EXPECT_EQ(Count(c, "      WHEN OTHERS     => " + name + " <= '1';"), 1u) << name;
  }
  const Lines eint = Block(c, "    -- EINT 1", "    END CASE;");
  // Header, CASE, a single WHEN and OTHERS, so eint[2] is the one WHEN line.
  ASSERT_EQ(eint.size(), 4u);
  EXPECT_EQ(eint[2], R"(      WHEN "11101101" => EINT <= '0'; -- )" + Text(0xEC));
}

TEST_F(VhdlGenerator, DecoderOfASignalNoWordAssertsIsOneConstantLine) {
  // Setting the XRD bit in every cell means no word drives XRD to '0'. Its decoder then collapses
  // to one constant assignment with no header, and that line appears only in the combinational
  // file.
  for (std::uint32_t& cell : machine.uM) cell |= 1u << static_cast<int>(Signal::XRD);
  const VhdlFiles f = Generate();
  EXPECT_EQ(Count(f.combinational, "    XRD      <= '1';"), 1u);
  EXPECT_FALSE(HasLineStartingWith(f.combinational, "    -- XRD"));
  EXPECT_EQ(Count(f.micro, "    XRD      <= '1';"), 0u);
}

TEST_F(VhdlGenerator, CycleCountLinesSkipFetchAndUndefinedGroups) {
  // The cycle-count CASE runs over the 6-bit group number, that is, micro address / 4.
  const Lines counts =
      Block(Generate().combinational, "    CASE INST IS", R"(      WHEN OTHERS   => CT <= "00";)");
  EXPECT_FALSE(HasLineStartingWith(counts, R"(      WHEN "000000")"));  // _FATCH_
  EXPECT_FALSE(HasLineStartingWith(counts, R"(      WHEN "000001")"));  // undefined
  // Choice 111000 is group 0x38, whose words start at 0xE0.
  EXPECT_FALSE(HasLineStartingWith(counts, R"(      WHEN "111000")"));  // NOP: fetch only
  // Group 0x10 / 4 = 4 is written as "000100", and 0x14 / 4 = 5 as "000101".
  EXPECT_EQ(Count(counts, R"(      WHEN "000100" => CT <= "10"; -- )" + Text(0x10)), 1u);
  EXPECT_EQ(Count(counts, R"(      WHEN "000101" => CT <= "11"; -- )" + Text(0x14)), 1u);
  // One line per group whose first word is not a fetch.
  std::size_t groups = 0;
  // A nonzero StepCountTable entry at a group's first address marks a group whose first word is
  // not a fetch. The block holds the CASE line plus one line per such group.
  for (int a = 0; a < 256; a += 4) groups += machine.StepCountTable[a] != 0;
  EXPECT_EQ(counts.size(), 1 + groups);
}

TEST_F(VhdlGenerator, GroupOfFourNonFetchWordsCountsInTwoBits) {
  // All four cells of group 0x00 hold the same non-fetch word, so the group has no fetch word
  // left.
  for (int a = 0; a < 4; ++a) machine.uM[a] = 0x00FFFFF7;  // group 0x00: four AEN words
  const Lines c = Generate().combinational;
  // The count 4 of the first word keeps its two low bits; group 0x00 is named Fetch.
  EXPECT_EQ(Count(c, R"(      WHEN "000000" => CT <= "00"; -- Fetch)"), 1u);
  // Each of the addresses 0 to 3 gets its own AEN line, so all four choices must be present once
  // each.
  for (const char* choice : {"00000000", "00000011", "00000010", "00000001"})
    EXPECT_EQ(Count(c, std::string("      WHEN \"") + choice + "\" => AEN <= '0'; -- " + Text(0)),
              1u)
        << choice;
}

TEST_F(VhdlGenerator, TwoFetchWordsInOneGroupGiveTwoEqualChoices) {
  // Copying the fetch word into 0xE1 gives the group two fetch words.
  machine.uM[0xE1] = machine.uM[0xE0];  // NOP: a second fetch word
  const Lines c = Generate().combinational;
  // The same line, choice included, appears once for each of the two fetch words.
  EXPECT_EQ(Count(c, R"(      WHEN "11100000" => IREN <= '0'; -- )" + Text(0xE0)), 2u);
}

TEST_F(VhdlGenerator, EachFileHasItsOwnLinesOnly) {
  const VhdlFiles f = Generate();
  // `micro` says which file owns the line; the loop then asserts it once there and never in the
  // other file.
  struct Own {
    const char* line;
    bool micro;
  };
  for (const Own& o : std::initializer_list<Own>{
           {"ENTITY EDUMAC8_U IS", true},
           {"ENTITY EDUMAC8_C IS", false},
           {"END EDUMAC8_U;", true},
           {"ARCHITECTURE behv OF EDUMAC8_C IS", false},
           {"  puPC      : OUT   STD_LOGIC_VECTOR( 7 DOWNTO 0);  -- uPC 寄存器输出", true},
           {"SIGNAL uPC : STD_LOGIC_VECTOR( 7 DOWNTO 0);", true},
           {"  pRT       : OUT   STD_LOGIC_VECTOR( 1 DOWNTO 0);  -- RT  寄存器输出", false},
           {"  pCT       : OUT   STD_LOGIC_VECTOR( 1 DOWNTO 0);  -- CT  寄存器输出", false},
           {"SIGNAL RT: STD_LOGIC_VECTOR(1 DOWNTO 0); -- 当前周期数", false},
           {"SIGNAL CT: STD_LOGIC_VECTOR(1 DOWNTO 0); -- 下一条指令总周期数", false},
           {"\t    uPC <= I_BUS(7 DOWNTO 2) & \"00\";", true},
           {"\t    uPC <= uPC + 1;", true},
           {"  X2    <= uM( 7);", true},
           {"  uM( 7) <= X2   ;", false},
       }) {
    EXPECT_EQ(Count(f.micro, o.line), o.micro ? 1u : 0u) << o.line;
    EXPECT_EQ(Count(f.combinational, o.line), o.micro ? 0u : 1u) << o.line;
  }
  for (const Lines* file : {&f.micro, &f.combinational}) {
    EXPECT_EQ(file->front(), "LIBRARY IEEE;");
    // The last entry of each file is an empty line, after END behv;.
    EXPECT_EQ(file->back(), "");
    EXPECT_EQ((*file)[file->size() - 2], "END behv;");
  }
}

TEST_F(VhdlGenerator, RegisterFamilyHasTenProcessesInBothFiles) {
  const VhdlFiles f = Generate();
  for (const Lines* file : {&f.micro, &f.combinational}) {
    // From the R2 header to the R3 header is exactly R2's process, including its trailing blank
    // line.
    const Lines r2 = Block(*file, "  -- 寄存器 R2", "  -- 寄存器 R3");
    const Lines want = {
        "  -- 寄存器 R2",
        "  PROCESS(clk, rst, RWR, IR)",
        "  BEGIN",
        "    IF rst = '1' THEN",
        "      R2 <= (OTHERS=>'0');",
        "    ELSIF clk'EVENT AND clk = '1' THEN",
        "      IF (RWR = '0') AND (IR(1) = '1') AND (IR(0) = '0') THEN",
        "        R2 <= D_BUS;",
        "      END IF;",
        "    END IF;",
        "  END PROCESS;",
        "",
    };
    EXPECT_EQ(r2, want);
    EXPECT_EQ(Count(*file, "        OT <= D_BUS;"), 1u);
    EXPECT_EQ(Count(*file, "        IR <= I_BUS;"), 1u);
    // From the A header to the PC header there are ten processes of 12 lines each.
    EXPECT_EQ(Block(*file, "  -- 寄存器 A", "  -- 寄存器 PC").size(), 10u * 12u);
  }
}

TEST_F(VhdlGenerator, ComplementAndZeroLinesAgreeWithTheEngine) {
  const VhdlFiles f = Generate();
  for (const Lines* file : {&f.micro, &f.combinational}) {
    // Complement leaves the carry 0; a shift's zero flag looks at the shifted value only.
    EXPECT_EQ(Count(*file,
                    "       ('0' & NOT A)                  WHEN S2 = '1' AND S1 = '1' AND "
                    "S0 = '0' ELSE"),
              1u);
    EXPECT_EQ(Count(*file,
                    "        '1' WHEN (D = ALL_ZERO) AND (X1 = X0) ELSE                 "
                    "-- 直通门"),
              1u);
    // The complement must be written as ('0' & NOT A), never as the NOT of the widened value.
    EXPECT_FALSE(HasLineStartingWith(*file, "       NOT ('0' & A)"));
  }
}

TEST_F(VhdlGenerator, MemoryImageIsOneUpperCaseHexByteALine) {
  machine.EM.fill(0x3A);
  // Only the last byte differs, so mem[255] shows that line i is byte i.
  machine.EM[0xFF] = 0xBC;
  const Lines mem = Generate().memory;
  ASSERT_EQ(mem.size(), 256u);
  // Each byte is written as two upper-case hex digits with no prefix.
  EXPECT_EQ(Count(mem, "3A"), 255u);
  EXPECT_EQ(mem[255], "BC");
}

class VhdlFilesOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place inside the string's buffer and returns null on failure.
    std::string dir = (fs::temp_directory_path() / "edumac8-vhdl-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    isa.LoadDefaults(machine.uM);
    // One generation from the defaults serves every disk test.
    files = GenerateVhdl(isa, machine);
  }
  // Removes the directory with everything left in it after each test.
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const char* name) const { return dir_ + "/" + name; }

  std::string dir_;
  InstructionSystem isa;
  Machine machine;
  VhdlFiles files;
};

TEST_F(VhdlFilesOnDisk, FilesAreGb2312WithCrLfAndMadeInAMissingDirectory) {
  // The FPGA subdirectory does not exist yet, so WriteVhdlFiles has to create it.
  const std::string sub = dir_ + "/FPGA";
  // nullopt is the success value; an error comes back as an Error.
  ASSERT_EQ(WriteVhdlFiles(sub, files), std::nullopt);
  const std::pair<const char*, const Lines*> outputs[] = {
      {kMicroVhdlFile, &files.micro},
      {kCombinationalVhdlFile, &files.combinational},
      {kMemoryImageFile, &files.memory},
  };
  for (const auto& [name, lines] : outputs) {
    const auto bytes = ReadWholeFile(sub + "/" + name);
    ASSERT_TRUE(bytes) << name;
    Lines back;
    std::size_t start = 0;
    // Splits on CR LF and decodes each piece from GB2312 to UTF-8; start ends just past the last
    // CR LF.
    for (std::size_t end; (end = bytes->find("\r\n", start)) != std::string::npos; start = end + 2)
      back.push_back(Gb2312ToUtf8(bytes->substr(start, end - start)));
    // start equal to the size means no bytes follow the final CR LF, so the trailing empty line is
    // also terminated.
    EXPECT_EQ(start, bytes->size()) << name << ": the last line lacks CR LF";
    EXPECT_EQ(back, *lines) << name;
  }
  // "-- 寄存器定义" in GB2312.
  EXPECT_NE(ReadWholeFile(sub + "/" + kMicroVhdlFile)
                ->find("-- \xBC\xC4\xB4\xE6\xC6\xF7\xB6\xA8\xD2\xE5"),
            std::string::npos);
}

TEST_F(VhdlFilesOnDisk, SecondRunReplacesTheFilesWithTheSameBytes) {
  ASSERT_EQ(WriteVhdlFiles(dir_, files), std::nullopt);
  const auto first = ReadWholeFile(Path(kCombinationalVhdlFile));
  // The second write uses freshly generated files over the existing ones.
  ASSERT_EQ(WriteVhdlFiles(dir_, GenerateVhdl(isa, machine)), std::nullopt);
  EXPECT_EQ(ReadWholeFile(Path(kCombinationalVhdlFile)), first);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  // Three entries means the three outputs and nothing else, such as a temporary file.
  EXPECT_EQ(entries, 3u);
}

TEST_F(VhdlFilesOnDisk, FailedFileIsReportedAndLeavesTheOldFilesAlone) {
  // A directory where the combinational file should go cannot be replaced by a file.
  fs::create_directory(Path(kCombinationalVhdlFile));
  ASSERT_TRUE(WriteFileAtomic(Path(kMemoryImageFile), "old"));
  // The error names the path of the file that could not be written.
  EXPECT_EQ(WriteVhdlFiles(dir_, files), (Error{ErrorKind::Write, Path(kCombinationalVhdlFile)}));
  EXPECT_TRUE(fs::is_directory(Path(kCombinationalVhdlFile)));
  EXPECT_EQ(ReadWholeFile(Path(kMemoryImageFile)), "old");
  EXPECT_FALSE(fs::exists(Path(kMicroVhdlFile))) << "the set is written whole or not at all";
  // No temporary file is left behind.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  // The two entries are the blocking directory and the old memory image.
  EXPECT_EQ(entries, 2u);
}

TEST_F(VhdlFilesOnDisk, AFailureBeforeTheRenamesKeepsTheWholeOldSet) {
  ASSERT_TRUE(WriteFileAtomic(Path(kMicroVhdlFile), "old U"));
  ASSERT_TRUE(WriteFileAtomic(Path(kCombinationalVhdlFile), "old C"));
  // The micro and combinational files can be prepared, but the memory image cannot.
  fs::create_directory(Path(kMemoryImageFile));  // the last of the three cannot be written
  EXPECT_EQ(WriteVhdlFiles(dir_, files), (Error{ErrorKind::Write, Path(kMemoryImageFile)}));
  EXPECT_EQ(ReadWholeFile(Path(kMicroVhdlFile)), "old U");
  EXPECT_EQ(ReadWholeFile(Path(kCombinationalVhdlFile)), "old C");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
  // The two old files plus the blocking directory; nothing new is added.
  EXPECT_EQ(entries, 3u);
}

TEST_F(VhdlFilesOnDisk, AnEmptyDirectoryNameWritesNothing) {
  const fs::path before = fs::current_path();
  // Working inside dir_ means any file written under an empty directory name would land there and
  // be seen by is_empty.
  fs::current_path(dir_);
  const auto failed = WriteVhdlFiles("", files);
  // The old working directory is restored before the expectations, so a failed check cannot leave
  // it changed for later tests.
  fs::current_path(before);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(VhdlFilesOnDisk, UnwritableDirectoryNamesTheFirstFile) {
  // A regular file stands where a directory is expected.
  ASSERT_TRUE(WriteFileAtomic(Path("plain"), "x"));
  const std::string notADirectory = Path("plain");
  EXPECT_EQ(WriteVhdlFiles(notADirectory, files),
            (Error{ErrorKind::Write, notADirectory + "/" + kMicroVhdlFile}));
}

}  // namespace
}  // namespace edumac8
