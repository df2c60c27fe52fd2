// The update of a Windows modem INF file (mdmcpq.inf, UTF-16 little-endian): the line after the
// section header "[FakeModemCopyFileSection]" becomes a comment, so the serial driver's
// installation no longer asks for the file that line copies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace edumac8::install {

inline constexpr std::size_t kMaxInfBytes = 1048576;

enum class InfUpdate {
  Updated,         // a ";" now begins the line after the header
  AlreadyUpdated,  // that line began with ";" already: nothing changed
  NotUpdated,      // empty, larger than kMaxInfBytes, without the header, or no line end after it
};

struct InfEdit {
  InfUpdate result;
  std::string bytes;  // the updated file; empty unless Updated
};

// Inserts a UTF-16 ";" right after the line end (LF) that ends the header's line, whatever
// stands before it on that line.
InfEdit CommentFakeModemCopyLine(std::string_view inf);

// The same on a file, which is replaced only when it changes.
InfUpdate PatchInfFile(const std::string& path);

}  // namespace edumac8::install
