/*
 * Reads and writes the FPGA board mode file, a header line followed by one value per line with
 * CRLF ends. ModeReader keeps a cursor over the bytes and records whether it hit the end or a bad
 * number. ReadComponent and ReadColumn pull fields in the fixed order that WriteMode writes them.
 * ReadMode fills a BoardMode, dropping unreadable or off-board components and counting the
 * off-board ones. OpenModeFile and SaveModeFile add file access and turn failures into errors
 * carrying the path.
 */
#include "core/fpga/mode_file.h"

#include <climits>
#include <cstdint>
#include <limits>

#include "core/platform/file_io.h"

namespace edumac8 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns -1 for any non-hex character, which ParseModeInteger treats as a failed token.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the file's numbers and texts in order. A failed number marks the file bad; a number
// that meets the end of the file also ends the reading.
class ModeReader {
 public:
  explicit ModeReader(std::string_view bytes) : data_(bytes) {}

  // Only the start of the first line must match; anything after the header text is ignored.
  bool Header() {
    const std::string_view line = Line();
    return line.size() >= kModeHeader.size() && line.substr(0, kModeHeader.size()) == kModeHeader;
  }

  // Blank lines before the value are skipped, and only the first word on its line counts. The rest
  // of that line is discarded.
  std::optional<long long> Number(long long min, long long max) {
    while (pos_ < data_.size() && IsBlank(data_[pos_])) ++pos_;
    // Running out of bytes sets both flags, so every caller's Ended check stops further reads.
    if (pos_ == data_.size()) {
      ended_ = bad_ = true;
      return std::nullopt;
    }
    const std::size_t start = pos_;
    while (pos_ < data_.size() && !IsBlank(data_[pos_])) ++pos_;
    const std::string_view token = data_.substr(start, pos_ - start);
    while (pos_ < data_.size() && data_[pos_] != '\n') ++pos_;
    // The line is consumed even for a bad or out-of-range token, so the next read starts on the
    // following line.
    if (pos_ < data_.size()) ++pos_;
    const std::optional<long long> n = ParseModeInteger(token);
    if (!n || *n < min || *n > max) {
      bad_ = true;
      return std::nullopt;
    }
    return n;
  }
  std::optional<long long> Int32() { return Number(INT32_MIN, INT32_MAX); }
  std::optional<long long> Int64() { return Number(LLONG_MIN, LLONG_MAX); }

  // The rest of the current line without its line end; empty at the end of the file.
  std::string Text() { return std::string(Line()); }

  bool Ended() const { return ended_; }
  bool Bad() const { return bad_; }

 private:
  // Returns the rest of the file when no newline is left, and then leaves the cursor at the end.
  std::string_view Line() {
    const std::size_t start = pos_;
    std::size_t end = data_.find('\n', pos_);
    if (end == std::string_view::npos) {
      pos_ = data_.size();
      return data_.substr(start);
    }
    pos_ = end + 1;
    // Strips the CR of a CRLF line end.
    if (end > start && data_[end - 1] == '\r') --end;
    return data_.substr(start, end - start);
  }

  std::string_view data_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  bool bad_ = false;
};

// Reads one number into `field` (through `keep`, which narrows it); a failed read leaves the
// field as it was.
template <typename T, typename Keep>
bool ReadInto(std::optional<long long> n, T& field, Keep keep) {
  // On failure the field keeps its previous value.
  if (!n) return false;
  field = keep(*n);
  return true;
}

template <typename T>
T Low(long long n) {
  // Keeps the low bits as two's complement. Examples: -1 becomes 0xFF for uint8_t, and 300 becomes
  // 44.
  return static_cast<T>(static_cast<unsigned long long>(n));
}

// Nine lines; nothing of a block with a failed number is kept.
std::optional<CList> ReadComponent(ModeReader& in) {
  CList c;
  bool ok = true;
  const auto int32 = [](long long n) { return static_cast<int>(n); };
  for (int* field : {&c.X, &c.Y, &c.Kind, &c.SetupMode}) {
    // The read is placed before `&& ok`, so it still runs after an earlier failure. That keeps all
    // nine lines of the block consumed.
    ok = ReadInto(in.Int32(), *field, int32) && ok;
    // A block cut off by the end of the file is dropped whole.
    if (in.Ended()) return std::nullopt;
  }
  ok = ReadInto(in.Int32(), c.Colour, Low<std::uint8_t>) && ok;
  if (in.Ended()) return std::nullopt;
  // Read as 64-bit so values up to the uint32 maximum pass; the low 32 bits are kept.
  ok = ReadInto(in.Int64(), c.ClockCount, Low<std::uint32_t>) && ok;
  if (in.Ended()) return std::nullopt;
  for (int* field : {&c.IOGroup, &c.Bit}) {
    ok = ReadInto(in.Int32(), *field, int32) && ok;
    if (in.Ended()) return std::nullopt;
  }
  // The label line is read even when a number failed, which keeps the next block aligned.
  c.Label = in.Text();
  if (!ok) return std::nullopt;
  return c;
}

// A column keeps its defaults for any number that fails. A column cut off by the end of the file
// keeps what it had read.
void ReadColumn(ModeReader& in, BoardColumn& col) {
  const auto int32 = [](long long n) { return static_cast<int>(n); };
  ReadInto(in.Int32(), col.KeyType, Low<std::uint8_t>);
  if (in.Ended()) return;
  ReadInto(in.Int32(), col.KeyClockCount, int32);
  if (in.Ended()) return;
  ReadInto(in.Int32(), col.KeyIO, Low<std::uint16_t>);
  if (in.Ended()) return;
  ReadInto(in.Int32(), col.KeyFreq, int32);
  if (in.Ended()) return;
  col.KeyLabel = in.Text();
  col.PortText = in.Text();
  col.PortLabel = in.Text();
  ReadInto(in.Int32(), col.PortIO, int32);
}

// Writes CRLF line ends, which Line in ModeReader strips on reading.
void Line(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

void Line(std::string& out, long long n) { Line(out, std::to_string(n)); }

}  // namespace

std::string ModeOverwriteText(const std::string& name) {
  return "\"" + name + "\" 模式文件已存在, 重写? ";
}

std::string WithModeExtension(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t own = slash == std::string::npos ? 0 : slash + 1;
  // Only a dot in the last path part counts. "dir.v1/mode" becomes "dir.v1/mode.MD8", while
  // "mode.txt" stays as it is.
  return name.find('.', own) == std::string::npos ? name + ".MD8" : name;
}

// Accepts an optional sign, an optional "$" marking hexadecimal, then digits only. Example: "-$1F"
// gives -31.
std::optional<long long> ParseModeInteger(std::string_view token) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  int base = 10;
  if (i < token.size() && token[i] == '$') {
    base = 16;
    ++i;
  }
  // A lone sign or "$", or an empty token, is not a number.
  if (i == token.size()) return std::nullopt;
  // Accumulate the magnitude; the negative range is one larger than the positive one.
  const unsigned long long limit =
      negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
  unsigned long long magnitude = 0;
  for (; i < token.size(); ++i) {
    const int digit = base == 16 ? HexDigit(token[i])
                                 : (token[i] >= '0' && token[i] <= '9' ? token[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    // Checks before multiplying: magnitude * base + digit fits the limit exactly when magnitude <=
    // (limit - digit) / base.
    if (magnitude > (limit - digit) / base) return std::nullopt;
    magnitude = magnitude * base + digit;
  }
  if (!negative) return static_cast<long long>(magnitude);
  // 2^63 has no positive signed form, so LLONG_MIN is returned directly rather than negated.
  return magnitude == static_cast<unsigned long long>(LLONG_MAX) + 1
             ? LLONG_MIN
             : -static_cast<long long>(magnitude);
}

ModeReadResult ReadMode(std::string_view bytes, BoardMode& mode) {
  ModeReader in(bytes);
  // A file without the header leaves the mode untouched.
  if (!in.Header()) return {ModeRead::NotModeFile, 0};
  // Components are cleared before any value is read. Columns are only overwritten field by field
  // as they are read.
  mode.components.clear();
  ModeReadResult result;
  const auto outcome = [&] {
    result.status = in.Bad() ? ModeRead::Bad : ModeRead::Ok;
    return result;
  };
  const std::optional<long long> reserved = in.Int32();
  // A missing first number has already set the bad flag, so outcome reports Bad.
  if (!reserved) return outcome();
  mode.BoardReserved = Low<std::uint8_t>(*reserved);
  const std::optional<long long> count = in.Int32();
  // A negative count is rejected, but a huge one is not: the loop ends at the end of the file.
  if (!count || *count < 0) {
    result.status = ModeRead::Bad;
    return result;
  }
  // The count only bounds the loop: a file cut short ends it, so nothing is sized by it.
  for (long long b = 0; b < *count && !in.Ended(); ++b) {
    std::optional<CList> c = ReadComponent(in);
    // Unreadable blocks are skipped without counting; only off-board ones add to `dropped`.
    if (!c) continue;
    // Off the board it could be neither seen nor moved back.
    if (!WithinBoard(c->X, c->Y)) {
      ++result.dropped;
      continue;
    }
    // Stops with TooMany, leaving the components read so far in the mode.
    if (mode.components.size() == static_cast<std::size_t>(kMaxComponents)) {
      result.status = ModeRead::TooMany;
      return result;
    }
    c->LabelHint = LoadedHint(*c);
    mode.components.push_back(std::move(*c));
  }
  // Columns are read in order; once the file ends, the rest keep their values.
  for (BoardColumn& col : mode.columns) {
    if (in.Ended()) break;
    ReadColumn(in, col);
  }
  // A bad number anywhere, including inside skipped blocks or columns, makes the result Bad even
  // though the mode was filled.
  return outcome();
}

std::string WriteMode(const BoardMode& mode) {
  std::string out;
  // The reserve is only a size estimate; the string grows past it if needed.
  out.reserve(64 + mode.components.size() * 48);
  Line(out, kModeHeader);
  Line(out, mode.BoardReserved);
  Line(out, static_cast<long long>(mode.components.size()));
  for (const CList& c : mode.components) {
    // Fields go out in the order ReadComponent reads them back.
    for (long long n :
         {(long long)c.X, (long long)c.Y, (long long)c.Kind, (long long)c.SetupMode,
          (long long)c.Colour, (long long)c.ClockCount, (long long)c.IOGroup, (long long)c.Bit})
      Line(out, n);
    Line(out, c.Label);
  }
  for (const BoardColumn& col : mode.columns) {
    Line(out, col.KeyType);
    Line(out, col.KeyClockCount);
    Line(out, col.KeyIO);
    Line(out, col.KeyFreq);
    Line(out, col.KeyLabel);
    Line(out, col.PortText);
    Line(out, col.PortLabel);
    Line(out, col.PortIO);
  }
  return out;
}

ErrorOr<std::string> ReadModeFile(const std::string& path) {
  ErrorOr<std::string> bytes = ReadWholeFile(path);
  // Keeps the error kind but attaches the path and the mode-file role.
  if (!bytes) return Error{bytes.error().kind, path, {}, FileRole::ModeFile};
  return bytes;
}

Error ModeReadError(ModeRead status, const std::string& path) {
  std::string detail;
  // Only the too-many case explains itself; the other statuses give a bare format error.
  if (status == ModeRead::TooMany) detail = " (器件超过 " + std::to_string(kMaxComponents) + " 个)";
  return {ErrorKind::Format, path, std::move(detail), FileRole::ModeFile};
}

std::optional<Error> OpenModeFile(const std::string& path, BoardMode& mode) {
  const ErrorOr<std::string> bytes = ReadModeFile(path);
  if (!bytes) return bytes.error();
  // After a format error the mode still holds whatever ReadMode had already put into it.
  const ModeRead status = ReadMode(*bytes, mode).status;
  if (status != ModeRead::Ok) return ModeReadError(status, path);
  return std::nullopt;
}

std::optional<Error> SaveModeFile(const std::string& path, const BoardMode& mode) {
  // WriteFileAtomic handles the write; a false result becomes a Write error for this path.
  if (!WriteFileAtomic(path, WriteMode(mode)))
    return Error{ErrorKind::Write, path, {}, FileRole::ModeFile};
  return std::nullopt;
}

}  // namespace edumac8
