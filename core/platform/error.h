// The errors of the core's file operations: what went wrong, with which file, and the one
// function that words them for the user. The windows and the command-line tool show that text;
// nothing takes it apart again, since the error itself still holds the path.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace edumac8 {

enum class ErrorKind {
  NotFound,   // no regular file by that name
  Read,       // there, but it could not be read whole
  TooLarge,   // larger than any file of its kind can be
  Format,     // read, but not a file of its kind
  Write,      // could not be written; the old file, if any, is as it was
  Refused,    // writing it would destroy a file of another kind
  WrongSize,  // a file of fixed size that has another
};

// The files the system words its errors about in its own way; any other is a plain File.
enum class FileRole { File, ModeFile, Catalogue, ProgramImage, CsvExport };

struct Error {
  ErrorKind kind;
  std::string path;         // the file system's bytes
  std::string detail = {};  // what the text adds after the path, or in place of it (see ErrorText)
  FileRole role = FileRole::File;

  friend bool operator==(const Error&, const Error&) = default;
};

// The text the user reads: "读文件错误：", "写文件错误：" or "文件格式错误：" and the path for a
// plain file, the role's own words for the others. `shownPath` stands in for the path's bytes
// (a window shows a name that is not UTF-8 decoded).
std::string ErrorText(const Error& error, std::string_view shownPath);
inline std::string ErrorText(const Error& error) { return ErrorText(error, error.path); }

// A value, or the error that kept it from being made.
template <typename T>
class ErrorOr {
 public:
  ErrorOr(T value) : state_(std::move(value)) {}
  ErrorOr(Error error) : state_(std::move(error)) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& operator*() { return std::get<0>(state_); }
  const T& operator*() const { return std::get<0>(state_); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  // The value; throws std::bad_variant_access when there is none.
  const T& value() const { return std::get<0>(state_); }
  T value_or(T otherwise) const { return has_value() ? **this : std::move(otherwise); }
  // Only when there is no value.
  const Error& error() const { return std::get<1>(state_); }

  friend bool operator==(const ErrorOr& result, const T& value) {
    return result.has_value() && *result == value;
  }
  friend bool operator==(const ErrorOr& a, const ErrorOr& b) { return a.state_ == b.state_; }

 private:
  std::variant<T, Error> state_;
};

}  // namespace edumac8
