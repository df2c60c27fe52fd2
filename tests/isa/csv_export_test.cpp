/*
 * Checks CSV export of the instruction set, the micro-program and the trace of a default machine.
 * The tests cover line counts, the Sep=; first line, GB2312 bytes with CRLF in written files,
 * refusal to overwrite an .ins file, write errors, and how output names are proposed.
 */
#include "core/isa/csv_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"
#include "support/error_text.h"
#include "support/machine_fixture.h"

namespace edumac8 {
namespace {

TEST(CsvExport, InstructionSetLines) {
  test::DefaultMachine d;
  const auto lines = CsvLines(CsvKind::InstructionSet, d.isa, d.m);
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[0], "Sep=;");
  EXPECT_EQ(lines[1], "助记符;机器码1;机器码2;机器码3;注释");
  EXPECT_EQ(lines[3], ";000001xx    04 - 07;;;未使用");
}

TEST(CsvExport, MicroProgramAndTraceLines) {
  test::DefaultMachine d;
  // 258 is the two heading lines plus one per micro-program cell (256 cells). The trace has 3
  // lines right after reset, and each micro step adds one.
  EXPECT_EQ(CsvLines(CsvKind::MicroProgram, d.isa, d.m).size(), 258u);
  EXPECT_EQ(CsvLines(CsvKind::Trace, d.isa, d.m).size(), 3u) << "right after reset";
  for (int i = 0; i < 3; ++i) d.m.MicroStep();
  EXPECT_EQ(CsvLines(CsvKind::Trace, d.isa, d.m).size(), 6u);
}

// After one step the machine sits on cell 1, which holds the empty word. The trace ends before
// that word, so two steps leave it at three lines.
TEST(CsvExport, TraceEndsBeforeAnEmptyWord) {
  test::DefaultMachine d;
  d.isa.MakeNew(d.m.uM);
  d.m.uM[0] = 0x00FFFFFE;
  d.m.ResetMachine();
  d.m.MicroStep();  // now at micro-address 1: the empty word
  d.m.MicroStep();
  EXPECT_EQ(CsvLines(CsvKind::Trace, d.isa, d.m).size(), 3u);
}

TEST(CsvExport, FileIsGb2312WithCrLf) {
  test::DefaultMachine d;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("csv_" + std::to_string(getpid()) + ".CSV"))
          .string();
  // ExportCsv returns no error on success, which is why ASSERT_FALSE means the file was written.
  ASSERT_FALSE(ExportCsv(CsvKind::InstructionSet, path, d.isa, d.m));
  const std::string bytes = *ReadWholeFile(path);
  // From byte 7 on comes the GB2312 header, checked once after decoding and once as the six raw
  // bytes.
  EXPECT_EQ(bytes.substr(0, 7), "Sep=;\r\n");
  EXPECT_EQ(Gb2312ToUtf8(bytes.substr(7, 35)).substr(0, 9), "助记符");
  EXPECT_EQ(bytes.substr(7, 6), "\xD6\xFA\xBC\xC7\xB7\xFB") << "GB2312 bytes";
  EXPECT_TRUE(d.isa.InsFileName.empty()) << "the export keeps no instruction-system name";
  std::filesystem::remove(path);
  EXPECT_EQ(test::TextOf(ExportCsv(CsvKind::Trace, "/nonexistent/dir/T.CSV", d.isa, d.m)),
            "写文件错误：/nonexistent/dir/T.CSV");
}

TEST(CsvExport, AnInstructionSystemFileIsNeverOverwritten) {
  test::DefaultMachine d;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("csv_" + std::to_string(getpid()) + ".ins"))
          .string();
  WriteFileAtomic(path, "system");
  EXPECT_EQ(test::TextOf(ExportCsv(CsvKind::MicroProgram, path, d.isa, d.m)),
            "不能把 CSV 写入指令系统文件：" + path);
  EXPECT_EQ(*ReadWholeFile(path), "system");
  std::filesystem::remove(path);
}

TEST(CsvExport, ProposedNames) {
  const struct {
    const char* last;
    const char* source;
    CsvKind kind;
    const char* proposed;
  } cases[] = {
      {"", "", CsvKind::InstructionSet, "INST.CSV"},
      {"", "*.ASM", CsvKind::MicroProgram, "uM.CSV"},
      {"", "NONAME1", CsvKind::Trace, "Trace.CSV"},
      {"", "/work/LOOP.ASM", CsvKind::Trace, "/work/LOOP.CSV"},
      {"", "/work/loop.asm", CsvKind::Trace, "/work/loop.csv"},
      {"/out/LAST.CSV", "/work/LOOP.ASM", CsvKind::InstructionSet, "/out/LAST.CSV"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProposeCsvName(c.last, c.source, c.kind), c.proposed) << c.last << c.source;
  // CsvTargetPath adds .CSV only when the file name has no extension, and a dot in a directory
  // name does not count as one.
  EXPECT_EQ(CsvTargetPath("/out/TABLE"), "/out/TABLE.CSV");
  EXPECT_EQ(CsvTargetPath("/out/table.txt"), "/out/table.txt");
  EXPECT_EQ(CsvTargetPath("/out.d/TABLE"), "/out.d/TABLE.CSV");
}

}  // namespace
}  // namespace edumac8
