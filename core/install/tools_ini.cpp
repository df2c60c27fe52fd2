/*
 * Registers a driver in TOOLS.INI text, line by line. SplitIniLines keeps each line's end, so
 * JoinIniLines returns the same bytes. AddDriverLine finds the section header and has ScanSection
 * check whether a driver line there already names the target and find the highest TDRV number. It
 * then inserts the next number after the section's last driver line. Optionally it also lists the
 * new driver in the CPUDLL lines before that line.
 */
#include "core/install/tools_ini.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "core/install/case_paths.h"

namespace edumac8::install {
namespace {

// A whole name may follow '=', a path separator, a quote or a blank, and may be followed by '(', a
// quote or a blank.
bool NameStartsAfter(char c) { return c == '=' || c == '\\' || c == '/' || c == '"' || IsBlank(c); }
bool NameEndsBefore(char c) { return c == '(' || c == '"' || IsBlank(c); }

// `upperTarget` as a whole file name in `upperLine`, not as part of a longer name.
bool NamesTarget(std::string_view upperLine, std::string_view upperTarget) {
  if (upperTarget.empty()) return false;
  // Every occurrence is tried, so a match inside a longer name, such as "MYDRV.DLL" for "DRV.DLL",
  // does not hide a later whole one.
  for (std::size_t at = upperLine.find(upperTarget); at != std::string_view::npos;
       at = upperLine.find(upperTarget, at + 1)) {
    const std::size_t after = at + upperTarget.size();
    const bool startOk = at == 0 || NameStartsAfter(upperLine[at - 1]);
    const bool endOk = after == upperLine.size() || NameEndsBefore(upperLine[after]);
    if (startOk && endOk) return true;
  }
  return false;
}

// The number of a driver line: the digits from its fifth character on. The line's last
// character is never read as a digit. Nothing when no digit stands there.
std::optional<std::uint64_t> DriverNumber(std::string_view line) {
  // Values saturate at max-1 instead of wrapping, so adding one for the next driver number can
  // never give 0.
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max() - 1;
  std::optional<std::uint64_t> n;
  // Reading starts right after "TDRV": "TDRV12=X" gives 12.
  for (std::size_t i = 4; i + 1 < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    const std::uint64_t before = n.value_or(0);
    n = before > (kMax - 9) / 10 ? kMax : before * 10 + static_cast<std::uint64_t>(line[i] - '0');
  }
  return n;
}

struct SectionScan {
  bool registered = false;
  std::size_t insertAfter = 0;           // index of the section's last driver line
  std::optional<std::uint64_t> highest;  // nothing: no numbered driver line
};

SectionScan ScanSection(const std::vector<IniLine>& lines, std::size_t header,
                        std::string_view upperTarget) {
  SectionScan scan;
  // The scan runs to the next line beginning with '['. That line cannot start with TDRV, so it is
  // never counted before the break.
  for (std::size_t i = header + 1; i < lines.size(); ++i) {
    const std::string upper = UpperAscii(lines[i].text);
    if (upper.size() >= 5 && upper.starts_with("TDRV")) {
      scan.registered = scan.registered || NamesTarget(upper, upperTarget);
      scan.insertAfter = i;
      const std::optional<std::uint64_t> n = DriverNumber(upper);
      // The highest number is kept, not the last one, so lines out of order do not cause a
      // duplicate: TDRV3, TDRV9 and TDRV5 lead to TDRV10.
      if (n && (!scan.highest || *n > *scan.highest)) scan.highest = n;
    }
    if (upper.starts_with("[")) break;
  }
  return scan;
}

void ListDriverInCpuLine(std::string& line, const std::string& driver) {
  // Only lines starting with upper-case "CPUDLL" are edited. "S.DLL()" becomes "S.DLL(TDRV4)", and
  // "(TDRV1)" becomes "(TDRV1,TDRV4)". The ')' cannot be at index 0, so close - 1 is in range.
  if (line.size() < 7 || !line.starts_with("CPUDLL")) return;
  const std::size_t close = line.find(')');
  if (close == std::string::npos) return;
  line.insert(close, line[close - 1] == '(' ? driver : "," + driver);
}

}  // namespace

std::vector<IniLine> SplitIniLines(std::string_view bytes) {
  std::vector<IniLine> lines;
  // A CR is part of the line end only right before an LF; a lone CR stays in the text. A trailing
  // LF adds no empty line, and empty input gives no lines.
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
      lines.push_back({std::string(bytes), ""});
      break;
    }
    const bool crlf = lf > 0 && bytes[lf - 1] == '\r';
    lines.push_back({std::string(bytes.substr(0, crlf ? lf - 1 : lf)), crlf ? "\r\n" : "\n"});
    bytes.remove_prefix(lf + 1);
  }
  return lines;
}

std::string JoinIniLines(const std::vector<IniLine>& lines) {
  std::string bytes;
  for (const IniLine& l : lines) bytes += l.text + l.end;
  return bytes;
}

DriverLineEdit AddDriverLine(std::string_view toolsIni, std::string_view header, bool editCpuLines,
                             std::string_view target, std::string_view value) {
  // A UTF-8 byte-order mark belongs to the file, not to its first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // The mark is split off so that a header on the first line still matches, and it is put back in
  // front of the result.
  const std::string_view mark = toolsIni.starts_with(kByteOrderMark) ? kByteOrderMark : "";
  std::vector<IniLine> lines = SplitIniLines(toolsIni.substr(mark.size()));
  const std::string upperHeader = UpperAscii(header);
  std::optional<std::size_t> h;
  // Only the first matching header counts; later sections with the same header are left alone.
  for (std::size_t i = 0; i < lines.size() && !h; ++i)
    if (UpperAscii(lines[i].text).starts_with(upperHeader)) h = i;
  if (!h) return {DriverLineResult::NoSection, {}};

  const SectionScan scan = ScanSection(lines, *h, UpperAscii(target));
  if (scan.registered) return {DriverLineResult::AlreadyRegistered, {}};
  // Without a numbered driver line there is neither a number to continue nor a place to insert.
  if (!scan.highest) return {DriverLineResult::NoDriverNumber, {}};

  const std::string driver = "TDRV" + std::to_string(*scan.highest + 1);
  // Only CPU lines between the header and the last driver line are edited; lines after it are not.
  if (editCpuLines)
    for (std::size_t i = *h + 1; i < scan.insertAfter; ++i)
      ListDriverInCpuLine(lines[i].text, driver);
  IniLine& before = lines[scan.insertAfter];
  // The new line takes the previous line's end. If that line was the file's unterminated last
  // line, it gets CR LF so the two do not merge, and the new line becomes the unterminated last
  // line.
  IniLine added{driver + "=" + std::string(value), before.end};
  if (before.end.empty()) before.end = "\r\n";
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(scan.insertAfter) + 1, added);
  return {DriverLineResult::Added, std::string(mark) + JoinIniLines(lines)};
}

}  // namespace edumac8::install
