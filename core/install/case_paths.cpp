/*
 * Resolves paths inside an installation tree whose file names may differ in letter case from the
 * names the installer asks for. A relative path is split on both '/' and '\'. Each component is
 * then matched against the directory listing, ignoring ASCII case, and joined on with JoinPath.
 * FindFileIgnoringCase adds a final check that the result is a regular file.
 */
#include "core/install/case_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace edumac8::install {

// Unlike the guide's splitter, "." and ".." are kept here as components; "\KEIL\\C51" gives KEIL,
// C51.
std::vector<std::string> PathComponents(std::string_view relative) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : relative) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// Only the ASCII letters change; bytes of GB2312 or UTF-8 names pass through as they are.
std::string UpperAscii(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// A '/' is added only when `base` is non-empty and lacks one, and leading slashes of `relative`
// are stripped: JoinPath("a", "/b") is "a/b", and JoinPath("", "b") is "b".
std::string JoinPath(std::string_view base, std::string_view relative) {
  std::string path(base);
  if (relative.empty()) return path;
  if (!path.empty() && path.back() != '/') path += '/';
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  path += relative;
  return path;
}

// "." and ".." are returned without reading the directory. An empty `dir` means the current
// directory.
std::optional<std::string> FindNameIgnoringCase(const std::string& dir, std::string_view name) {
  if (name == "." || name == "..") return std::string(name);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  const std::string wanted = UpperAscii(name);
  std::optional<std::string> best;
  while (const dirent* e = readdir(d)) {
    const std::string_view entry(e->d_name);
    // An exact match ends the search at once. Otherwise the smallest case-insensitive match in
    // byte order wins, whatever order readdir yields.
    if (entry == name) {
      best = std::string(entry);
      break;
    }
    if (UpperAscii(entry) == wanted && (!best || entry < *best)) best = std::string(entry);
  }
  closedir(d);
  return best;
}

// With an empty `relative` the result is `base` itself, unchecked.
std::optional<std::string> ResolveIgnoringCase(const std::string& base, std::string_view relative) {
  std::string path = base;
  for (const std::string& part : PathComponents(relative)) {
    const std::optional<std::string> name = FindNameIgnoringCase(path, part);
    if (!name) return std::nullopt;
    path = JoinPath(path, *name);
  }
  return path;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> FindFileIgnoringCase(const std::string& base,
                                                std::string_view relative) {
  std::optional<std::string> path = ResolveIgnoringCase(base, relative);
  // The component check keeps an empty `relative` from yielding `base`, even when `base` is a
  // file.
  if (path && !PathComponents(relative).empty() && IsRegularFile(*path)) return path;
  return std::nullopt;
}

}  // namespace edumac8::install
