/*
 * Turns a file error into the user's message, chosen first by the file's role and then by the
 * error's kind. Mode files get their own words for every kind; catalogues, program images and CSV
 * exports get them only for some kinds. Every other case gets the plain read, format or write
 * prefix, then the shown path and the detail.
 */
#include "core/platform/error.h"

#include "core/text/messages.h"

namespace edumac8 {
namespace {

// These are the kinds under which the file's bytes were never obtained.
bool ReadingFailed(ErrorKind kind) {
  return kind == ErrorKind::NotFound || kind == ErrorKind::Read || kind == ErrorKind::TooLarge;
}

// A plain file's error: a read, a format or a write error, and its path.
std::string PlainText(const Error& error, std::string_view path) {
  std::string text;
  switch (error.kind) {
    case ErrorKind::NotFound:
    case ErrorKind::Read:
    case ErrorKind::TooLarge:
      text = "读文件错误：";
      break;
    case ErrorKind::Format:
    case ErrorKind::WrongSize:
      text = "文件格式错误：";
      break;
    case ErrorKind::Write:
    case ErrorKind::Refused:
      text = "写文件错误：";
      break;
  }
  return text.append(path).append(error.detail);
}

std::string ModeFileText(const Error& error, std::string_view path) {
  // TooLarge is tested before ReadingFailed, which also covers it, so an oversized mode file gets
  // its own message.
  if (error.kind == ErrorKind::TooLarge) return "模式文件太大: " + std::string(path);
  if (ReadingFailed(error.kind)) return "未找到模式文件: " + std::string(path);
  if (error.kind == ErrorKind::Write || error.kind == ErrorKind::Refused)
    return "Mode file write error";
  // Only Format and WrongSize remain here, worded as a format error with the path and the detail.
  return "模式文件格式错: " + std::string(path) + error.detail;
}

}  // namespace

std::string ErrorText(const Error& error, std::string_view shownPath) {
  switch (error.role) {
    case FileRole::ModeFile:
      return ModeFileText(error, shownPath);
    case FileRole::Catalogue:
      // A catalogue that was read names its own error and line.
      if (ReadingFailed(error.kind)) return MessageText(msg::kReadFileError).append(shownPath);
      if (error.kind == ErrorKind::Format) return error.detail;
      break;
    case FileRole::ProgramImage:
      if (error.kind == ErrorKind::WrongSize)
        return "程序映像必须正好 256 字节: " + std::string(shownPath) + error.detail;
      break;
    case FileRole::CsvExport:
      if (error.kind == ErrorKind::Refused)
        return "不能把 CSV 写入指令系统文件：" + std::string(shownPath);
      break;
    case FileRole::File:
      break;
  }
  return PlainText(error, shownPath);
}

}  // namespace edumac8
