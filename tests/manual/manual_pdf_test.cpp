// The user manual the build renders into HELP/EDUMAC8.PDF: it is there, it is a PDF with its
// fonts embedded, and it holds every chapter of docs/manual.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/platform/file_io.h"
#include "manual/radical_ideographs.h"

namespace edumac8 {
namespace {

namespace fs = std::filesystem;

// Decodes UTF-8, taking the length from the lead byte: below 0x80 is one byte, below 0xE0 two,
// below 0xF0 three, otherwise four. For example, C3 A9 gives 0xC3 & 0x1F = 0x03, then 0x03 << 6 |
// 0x29 = 0xE9.
std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    // A sequence cut short at the end of the input keeps the bits read so far, and `i` moves past
    // the end, which stops the loop.
    for (int k = 1; k < n && i + k < utf8.size(); ++k) c = c << 6 | (utf8[i + k] & 0x3F);
    out += c;
    i += n;
  }
  return out;
}

// Text taken out of a PDF may name a CJK radical where the page shows the ideograph of the
// same glyph. Radicals with a compatibility mapping become their ideograph; the others match
// any ideograph.
constexpr char32_t kAnyIdeograph = 0xFFFF;
// Only code points in 0x2E80–0x2FDF, the CJK radical blocks, are looked up. A radical missing from
// the table becomes the wildcard.
std::u32string Normalised(std::u32string text) {
  for (char32_t& c : text) {
    if (c < 0x2E80 || c > 0x2FDF) continue;
    const auto* it =
        std::find_if(std::begin(test::kRadicalIdeographs), std::end(test::kRadicalIdeographs),
                     [c](const auto& pair) { return pair.first == c; });
    c = it != std::end(test::kRadicalIdeographs) ? it->second : kAnyIdeograph;
  }
  // Line breaks and the spaces around them are not the document's.
  std::u32string squeezed;
  for (char32_t c : text)
    if (c != U' ' && c != U'\n' && c != U'\r' && c != U'\f') squeezed += c;
  return squeezed;
}

// A plain substring search, except that a wildcard in the text matches any title character in
// 0x4E00–0x9FFF. An empty title never counts as found.
bool Holds(const std::u32string& text, const std::u32string& title) {
  if (title.empty() || text.size() < title.size()) return false;
  for (std::size_t at = 0; at + title.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t k = 0; same && k < title.size(); ++k) {
      const char32_t t = text[at + k];
      same = t == title[k] || (t == kAnyIdeograph && title[k] >= 0x4E00 && title[k] <= 0x9FFF);
    }
    if (same) return true;
  }
  return false;
}

// Chapters are sorted by path. Each gives the text of its first line that starts with "# ", and a
// file with no such line adds no title.
std::vector<std::string> ChapterTitles() {
  std::vector<fs::path> chapters;
  for (const auto& entry : fs::directory_iterator(EDUMAC8_MANUAL_DIR))
    if (entry.path().extension() == ".md") chapters.push_back(entry.path());
  std::sort(chapters.begin(), chapters.end());
  std::vector<std::string> titles;
  for (const fs::path& chapter : chapters) {
    std::ifstream in(chapter);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("# ", 0) == 0) {
        titles.push_back(line.substr(2));
        break;
      }
  }
  return titles;
}

std::string PdfText(const std::string& pdf) {
  // pdftotext writes to standard output because of the "-", and its errors are discarded. The path
  // is put in single quotes.
  FILE* pipe = popen(("pdftotext -enc UTF-8 '" + pdf + "' - 2>/dev/null").c_str(), "r");
  // If the command cannot start, the empty text that results makes the caller's emptiness check
  // fail.
  if (!pipe) return {};
  std::string text;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    text.append(buffer.data(), n);
  pclose(pipe);
  return text;
}

TEST(ManualPdf, IsAPdfWithItsFontsEmbedded) {
  const auto bytes = ReadWholeFile(EDUMAC8_MANUAL_PDF);
  ASSERT_TRUE(bytes) << EDUMAC8_MANUAL_PDF;
  // The header must be at offset 0, and "%%EOF" must fall within the last 64 bytes. /FontFile2 and
  // /ToUnicode show that a TrueType font is embedded and that its glyphs map back to text.
  EXPECT_EQ(bytes->rfind("%PDF-1.", 0), 0u);
  EXPECT_NE(bytes->find("%%EOF", bytes->size() > 64 ? bytes->size() - 64 : 0), std::string::npos);
  EXPECT_NE(bytes->find("/FontFile2"), std::string::npos);
  EXPECT_NE(bytes->find("/ToUnicode"), std::string::npos);
  // Every picture the chapters show is in it.
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(EDUMAC8_MANUAL_DIR)) {
    const std::string text = ReadWholeFile(entry.path().string()).value_or("");
    // Every "![" in any file of the manual directory counts as one picture. The PDF must hold
    // exactly as many image objects.
    for (std::size_t at = text.find("!["); at != std::string::npos; at = text.find("![", at + 2))
      ++pictures;
  }
  int images = 0;
  for (std::size_t at = bytes->find("/Subtype /Image"); at != std::string::npos;
       at = bytes->find("/Subtype /Image", at + 1))
    ++images;
  EXPECT_GE(pictures, 5);
  EXPECT_EQ(images, pictures);
}

TEST(ManualPdf, HoldsEveryChapter) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdftotext (poppler-utils, installed by scripts/setup) is missing";
  const std::vector<std::string> titles = ChapterTitles();
  // Fewer than eight titles would mean the chapters were not found.
  ASSERT_GE(titles.size(), 8u);
  // Both the PDF text and every title pass through Decode and Normalised, so they are compared in
  // the same form.
  const std::u32string text = Normalised(Decode(PdfText(EDUMAC8_MANUAL_PDF)));
  ASSERT_FALSE(text.empty());
  for (const std::string& title : titles)
    EXPECT_TRUE(Holds(text, Normalised(Decode(title)))) << title;
  // A title that no chapter has must not match. This keeps the ideograph wildcard from accepting
  // everything.
  EXPECT_FALSE(Holds(text, Normalised(Decode("第九十九章 不存在的章节"))));
}

}  // namespace
}  // namespace edumac8
