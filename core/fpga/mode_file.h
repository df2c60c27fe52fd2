// The mode file (.MD8): a text file of lines ending in CR LF. The header line, BoardReserved,
// the number of components, nine lines per component, eight lines per column.
//
// Reading is forgiving the way the file has always been: numbers are the next token after
// blanks and line breaks (decimal, or hexadecimal after "$"), texts are whole lines. A block
// with a number that cannot be read is passed over and makes the file bad; a number that meets
// the end of the file ends the reading, and so does a component beyond kMaxComponents. What
// was read before stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/fpga/board_mode.h"
#include "core/platform/error.h"

namespace edumac8 {

inline constexpr std::string_view kModeHeader = "Quor EDUMAC8 Mode File ";
inline constexpr const char* kModeFilter = "*.MD8|*.MD8";
inline constexpr const char* kOpenModeTitle = "读取EDUMAC8模式文件";
inline constexpr const char* kSaveModeTitle = "保存EDUMAC8模式文件";

// The question before a save replaces a file.
std::string ModeOverwriteText(const std::string& name);

// The name with ".MD8" appended when the file's own name (after the last '/') has no ".".
std::string WithModeExtension(const std::string& name);

// An integer as the file writes it: an optional sign, then decimal digits or "$" and hex
// digits, within signed 64 bits. Anything else (blanks included) is not an integer.
std::optional<long long> ParseModeInteger(std::string_view token);

// TooMany: the file places more than kMaxComponents components on the board; the first
// kMaxComponents are kept and the reading stops there.
enum class ModeRead { Ok, NotModeFile, Bad, TooMany };
struct ModeReadResult {
  ModeRead status = ModeRead::Ok;
  int dropped = 0;  // components off the board (beyond 900 x 640, or at a negative position),
                    // left out without a message
};

// Reads a mode file's bytes into `mode`. A foreign header changes nothing; otherwise the
// components are replaced by those read, and the columns and BoardReserved take what was read.
ModeReadResult ReadMode(std::string_view bytes, BoardMode& mode);

// The file's bytes for `mode`.
std::string WriteMode(const BoardMode& mode);

// The bytes of the mode file `path` (its ".MD8" already appended), or why it cannot be read:
// not found (missing or unreadable), or too large.
ErrorOr<std::string> ReadModeFile(const std::string& path);

// The error of a file that was read with `status` (Bad or TooMany): a format error, which for
// TooMany names the bound.
Error ModeReadError(ModeRead status, const std::string& path);

// Opens `path` (its ".MD8" already appended) into `mode`; returns the error on failure:
// ReadModeFile's, or a format error (a bad file keeps what was read).
std::optional<Error> OpenModeFile(const std::string& path, BoardMode& mode);

// Writes atomically: a failure leaves the old file. Returns the write error on failure.
std::optional<Error> SaveModeFile(const std::string& path, const BoardMode& mode);

}  // namespace edumac8
