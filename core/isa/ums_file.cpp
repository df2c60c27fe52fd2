#include "core/isa/ums_file.h"

#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"

namespace edumac8 {

UmsBuild BuildUmsFile(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  const std::optional<DecodedText> text = bytes ? DecodeTextFile(*bytes) : std::nullopt;
  if (!text) {
    UmsBuild failed;
    failed.errors.push_back({0, 0, (bytes ? "文件格式错误：" : "读文件错误：") + path});
    return failed;
  }
  return BuildUms(text->utf8);
}

std::optional<std::string> EncodeUmsFile(std::string_view utf8) {
  std::string crlf;
  crlf.reserve(utf8.size() + utf8.size() / 16);
  for (char c : utf8) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return EncodeGb2312(crlf);
}

std::optional<std::string> SaveUmsFile(const std::string& path, std::string_view utf8) {
  const std::optional<std::string> bytes = EncodeUmsFile(utf8);
  if (!bytes || !WriteFileAtomic(path, *bytes)) return "写文件错误：" + path;
  return std::nullopt;
}

}  // namespace edumac8
