// The modem INF update on UTF-16 bytes and on files.
#include "core/install/inf_patch.h"

#include <gtest/gtest.h>

#include "support/temp_tree.h"

namespace edumac8::install {
namespace {

// This builds UTF-16LE bytes from ASCII by following each byte with a zero byte.
std::string Utf16(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

const std::string kHeader = Utf16("[FakeModemCopyFileSection]");
// kSemicolon is ';' as a UTF-16 code unit, and it is inserted at the start of the line after the
// header.
const std::string kSemicolon(";\0", 2);

struct InfCase {
  const char* name;
  std::string before;
  InfUpdate result;
  // When the result is not Updated, after is empty; the test compares edit.bytes in every case, so
  // those cases also require empty output bytes.
  std::string after;  // when Updated
};

class InfUpdates : public ::testing::TestWithParam<InfCase> {};

TEST_P(InfUpdates, Update) {
  const InfEdit edit = CommentFakeModemCopyLine(GetParam().before);
  EXPECT_EQ(edit.result, GetParam().result);
  EXPECT_EQ(edit.bytes, GetParam().after);
}

const std::string kCrLf = Utf16("\r\n");

// OddOffset shows the header is found at any byte offset, not only on code-unit boundaries.
// HighBytesAreNotCompared shows only the low byte of each unit must match. An LF out of step with
// the units is no line end, so nothing is updated. ASecondRunChangesNothing is recognised by the
// semicolon already there.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfUpdates,
    ::testing::Values(
        InfCase{"LineAfterHeader",
                "\xFF\xFE" + Utf16("[Version]\r\n") + kHeader + Utf16("\r\nusbser.sys,,,0x20\r\n"),
                InfUpdate::Updated,
                "\xFF\xFE" + Utf16("[Version]\r\n") + kHeader + kCrLf + kSemicolon +
                    Utf16("usbser.sys,,,0x20\r\n")},
        InfCase{"LfOnlyLines", kHeader + Utf16("\nusbser.sys\n"), InfUpdate::Updated,
                kHeader + Utf16("\n") + kSemicolon + Utf16("usbser.sys\n")},
        InfCase{"TextAfterTheHeaderStaysOnItsLine", kHeader + Utf16(" ; copy\r\nx"),
                InfUpdate::Updated, kHeader + Utf16(" ; copy\r\n") + kSemicolon + Utf16("x")},
        InfCase{"ASecondRunChangesNothing", kHeader + kCrLf + kSemicolon + Utf16("x"),
                InfUpdate::AlreadyUpdated, ""},
        InfCase{"OddOffset", "\x01" + kHeader + Utf16("\r\nx"), InfUpdate::Updated,
                "\x01" + kHeader + kCrLf + kSemicolon + Utf16("x")},
        InfCase{"HeaderRightAfterAPartialMatch", Utf16("[Fake") + kHeader + Utf16("\r\nx"),
                InfUpdate::Updated, Utf16("[Fake") + kHeader + kCrLf + kSemicolon + Utf16("x")},
        InfCase{"HighBytesAreNotCompared", "[\x01" + kHeader.substr(2) + kCrLf, InfUpdate::Updated,
                "[\x01" + kHeader.substr(2) + kCrLf + kSemicolon},
        InfCase{"LineEndExactlyAtTheEnd", kHeader + kCrLf, InfUpdate::Updated,
                kHeader + kCrLf + kSemicolon},
        InfCase{"ALineFeedOutOfStepIsNoLineEnd", kHeader + "\0\n" + Utf16("x"),
                InfUpdate::NotUpdated, ""},
        InfCase{"NoLineEndAfterTheHeader", kHeader + Utf16("\r"), InfUpdate::NotUpdated, ""},
        InfCase{"NoHeader", Utf16("[FakeModemCopyFileSectio]\r\nx"), InfUpdate::NotUpdated, ""},
        InfCase{"AsciiFileHasNoHeader", "[FakeModemCopyFileSection]\r\nx", InfUpdate::NotUpdated,
                ""},
        InfCase{"Empty", "", InfUpdate::NotUpdated, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InfUpdates, SizeBound) {
  std::string atBound = kHeader + kCrLf;
  // Exactly kMaxInfBytes is accepted and grows by the two semicolon bytes, while one byte more is
  // refused.
  atBound.resize(kMaxInfBytes, 'x');
  const InfEdit updated = CommentFakeModemCopyLine(atBound);
  ASSERT_EQ(updated.result, InfUpdate::Updated);
  EXPECT_EQ(updated.bytes.size(), kMaxInfBytes + 2);
  EXPECT_EQ(CommentFakeModemCopyLine(atBound + "x").result, InfUpdate::NotUpdated);
}

TEST(InfFile, UpdatedOnceAndOnlyWhenTheHeaderIsThere) {
  test::TempTree t;
  const std::string inf = t.Write("mdmcpq.inf", kHeader + Utf16("\r\nx"));
  // The 0600 mode set before patching must survive the rewrite.
  chmod(inf.c_str(), 0600);
  EXPECT_EQ(PatchInfFile(inf), InfUpdate::Updated);
  EXPECT_EQ(t.Read("mdmcpq.inf"), kHeader + kCrLf + kSemicolon + Utf16("x"));
  EXPECT_EQ(t.Mode("mdmcpq.inf"), 0600u);
  EXPECT_EQ(PatchInfFile(inf), InfUpdate::AlreadyUpdated);
  EXPECT_EQ(t.Read("mdmcpq.inf"), kHeader + kCrLf + kSemicolon + Utf16("x"));

  std::string large = kHeader + kCrLf;
  large.resize(kMaxInfBytes + 1, 'x');
  t.Write("large.inf", large);
  EXPECT_EQ(PatchInfFile(t.Path("large.inf")), InfUpdate::NotUpdated);
  // An oversized file is left whole instead of being read up to the bound and written back
  // shorter.
  EXPECT_EQ(t.Read("large.inf"), large);  // never cut short

  t.Write("plain.inf", "no header");
  EXPECT_EQ(PatchInfFile(t.Path("plain.inf")), InfUpdate::NotUpdated);
  EXPECT_EQ(t.Read("plain.inf"), "no header");
  EXPECT_EQ(PatchInfFile(t.Path("missing.inf")), InfUpdate::NotUpdated);
  // A missing file is not created, and no temporary or backup files remain.
  EXPECT_EQ(t.Names(""), (std::vector<std::string>{"large.inf", "mdmcpq.inf", "plain.inf"}));
}

}  // namespace
}  // namespace edumac8::install
