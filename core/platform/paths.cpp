/*
 * Splits and rebuilds paths at their last '/' and '.', and asks the system where the program lies
 * and where FPGA output can be written. Extension, HasExtension and DerivedPath all go through
 * ExtensionStart, so they agree on where an extension begins.
 */
#include "core/platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace edumac8 {
namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Index of the last '.' when it lies in the final name, else the path's length, so the extension
// is empty: "src/a.asm" gives 5, "v1.2/readme" gives 11.
std::size_t ExtensionStart(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return path.size();
  return dot;
}

}  // namespace

std::string Extension(std::string_view path) {
  return std::string(path.substr(ExtensionStart(path)));
}

bool HasExtension(std::string_view path, std::string_view dotExt) {
  return Upper(Extension(path)) == Upper(dotExt);
}

// The new extension follows the case of the old one: "prog.asm" with ".LST" gives "prog.lst",
// while "PROG.ASM", "Prog.Asm" and "prog" keep ".LST" because their extension has an upper-case
// letter or no letter at all.
std::string DerivedPath(std::string_view path, std::string_view upperDotExt) {
  const std::size_t start = ExtensionStart(path);
  const std::string_view own = path.substr(start);
  const bool lower = !own.empty() && std::none_of(own.begin(), own.end(), [](char c) {
    return std::isupper(static_cast<unsigned char>(c));
  }) && std::any_of(own.begin(), own.end(), [](char c) {
    return std::islower(static_cast<unsigned char>(c));
  });
  std::string ext(upperDotExt);
  if (lower)
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::string(path.substr(0, start)) + ext;
}

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "/opt/x/bin/edumac8" gives "/opt/x/"; a bare "edumac8" or "bin/edumac8" leaves nothing and falls
// back to "./".
std::string HomeDirOf(std::string_view programPath) {
  std::string dir(programPath.substr(0, programPath.find_last_of('/') + 1));
  if (dir.empty()) dir = "./";
  std::string_view trimmed(dir.data(), dir.size() - 1);
  const std::size_t slash = trimmed.find_last_of('/');
  const std::string_view last =
      slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
  if (Upper(last) == "BIN") dir.resize(slash == std::string_view::npos ? 0 : slash + 1);
  if (dir.empty()) dir = "./";
  return dir;
}

// Takes FPGA/ beside the home directory if it is a writable directory, or if it is missing and the
// home directory is writable; else edumac8/FPGA/ under an absolute $XDG_DATA_HOME or under
// $HOME/.local/share.
std::string FpgaDirFor(const std::string& homeDir, const char* xdgDataHome, const char* home) {
  const std::string beside = homeDir + "FPGA/";
  struct stat st {};
  const bool exists = stat(beside.c_str(), &st) == 0;
  if (exists ? S_ISDIR(st.st_mode) && access(beside.c_str(), W_OK | X_OK) == 0
             : access(homeDir.c_str(), W_OK | X_OK) == 0)
    return beside;
  // The XDG rule: a relative $XDG_DATA_HOME is invalid and ignored.
  std::string data = xdgDataHome && *xdgDataHome == '/'
                         ? std::string(xdgDataHome)
                         : std::string(home && *home ? home : "") + "/.local/share";
  if (data.back() != '/') data += '/';
  return data + "edumac8/FPGA/";
}

std::string FpgaDirFor(const std::string& homeDir) {
  return FpgaDirFor(homeDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string ProgramPath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink does not end the text with a NUL, so its returned length bounds the copy; a failure
  // gives an empty path.
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace edumac8
