/*
 * Reads and writes .UMS sources on disk. Reading decodes the file's bytes to UTF-8 text and hands
 * that text to the source builder. Writing turns LF ends into CR LF, encodes the result to GB2312
 * and writes it atomically.
 */
#include "core/isa/ums_file.h"

#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"

namespace edumac8 {

ErrorOr<UmsBuild> BuildUmsFile(const std::string& path) {
  const ErrorOr<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return Error{ErrorKind::Read, path};
  const std::optional<DecodedText> text = DecodeTextFile(*bytes);
  if (!text) return Error{ErrorKind::Format, path};
  return BuildUms(text->utf8);
}

std::optional<std::string> EncodeUmsFile(std::string_view utf8) {
  std::string crlf;
  crlf.reserve(utf8.size() + utf8.size() / 16);
  for (char c : utf8) {
    // Each LF gets a CR before it, so "A\nB" becomes "A\r\nB"; a CR already in the text is kept as
    // it is.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return EncodeGb2312(crlf);
}

std::optional<Error> SaveUmsFile(const std::string& path, std::string_view utf8) {
  const std::optional<std::string> bytes = EncodeUmsFile(utf8);
  if (!bytes || !WriteFileAtomic(path, *bytes)) return Error{ErrorKind::Write, path};
  return std::nullopt;
}

}  // namespace edumac8
