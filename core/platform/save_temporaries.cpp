#include "core/platform/save_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace edumac8 {
namespace {

namespace fs = std::filesystem;

using Nanoseconds = std::int64_t;

Nanoseconds Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return Nanoseconds(t.tv_sec) * 1000000000 + t.tv_nsec;
}

Nanoseconds Of(const timespec& t) { return Nanoseconds(t.tv_sec) * 1000000000 + t.tv_nsec; }

constexpr Nanoseconds kStartMargin = 1000000000;

// When this process started, on the clock of file times, a little early rather than late. The
// kernel counts it in clock ticks since boot; without it, the first question stands for the start.
Nanoseconds ProcessStart() {
  static const Nanoseconds start = [] {
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The fields after the command name in parentheses: state is field 3, starttime 22.
    const std::size_t name = stat.rfind(')');
    std::istringstream fields(name == std::string::npos ? "" : stat.substr(name + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
      if (i < 22) continue;
      const Nanoseconds sinceBoot = Nanoseconds(std::strtoull(field.c_str(), nullptr, 10)) *
                                    1000000000 / sysconf(_SC_CLK_TCK);
      // Read in this order, a pause between the two readings only moves the start earlier;
      // so does the margin, which covers the coarse clock of file times.
      const Nanoseconds real = Now(CLOCK_REALTIME);
      const Nanoseconds boot = Now(CLOCK_BOOTTIME);
      return real - (boot - sinceBoot) - kStartMargin;
    }
    return Now(CLOCK_REALTIME);
  }();
  return start;
}

// A save holds its lock from a moment after it created its temporary: one that changed within
// this grace (or since this process started) may be a save just begun.
constexpr Nanoseconds kGrace = Nanoseconds(60) * 1000000000;

bool Settled(Nanoseconds changed) {
  return changed < ProcessStart() || changed < Now(CLOCK_REALTIME) - kGrace;
}

// FNV-1a: a stable hash, so that the temporaries of a file are told from its neighbours'.
std::uint64_t NameHash(const std::string& name) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

bool IsRandomPart(const std::string& s) {
  return s.size() == kTemporaryRandomChars && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
         });
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// A stale temporary, opened and locked: no save can take it while it is held.
struct Stale {
  std::string name;
  Nanoseconds changed = 0;
  dev_t device = 0;
  ino_t inode = 0;
  Descriptor fd{-1};
};

// The stale temporaries of `path`'s file in `dirFd`, the directory they lie in.
std::vector<Stale> FindStale(const std::string& path, int dirFd) {
  std::vector<Stale> found;
  const std::string prefix = TemporaryPrefix(fs::path(path).filename().string());
  DIR* dir = fdopendir(dup(dirFd));
  if (!dir) return found;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind(prefix, 0) != 0 || !IsRandomPart(name.substr(prefix.size()))) continue;
    Descriptor fd(
        openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid() || !Settled(Of(st.st_mtim)) ||
        flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
      continue;
    found.push_back({name, Of(st.st_mtim), st.st_dev, st.st_ino, std::move(fd)});
  }
  closedir(dir);
  std::sort(found.begin(), found.end(),
            [](const Stale& a, const Stale& b) { return a.changed < b.changed; });
  return found;
}

// The file a save of `path` replaces, and the directory its temporaries lie in.
fs::path SavedFile(const std::string& path) {
  std::error_code error;
  const fs::path target = fs::weakly_canonical(path, error);
  return error ? fs::path(path) : target;
}

Descriptor OpenDirectory(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return Descriptor(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace

std::string TemporaryPrefix(const std::string& fileName) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string prefix = ".edumac8-";
  const std::uint64_t hash = NameHash(fileName);
  for (int shift = 60; shift >= 0; shift -= 4) prefix += kHex[(hash >> shift) & 15];
  return prefix + "-";
}

std::vector<std::string> StaleTemporaries(const std::string& path) {
  const fs::path file = SavedFile(path);
  const Descriptor dir = OpenDirectory(file);
  std::vector<std::string> paths;
  if (dir.get() < 0) return paths;
  for (const Stale& stale : FindStale(file.string(), dir.get()))
    paths.push_back((file.parent_path() / stale.name).string());
  return paths;
}

int RemoveStaleTemporaries(const std::string& path) {
  const fs::path file = SavedFile(path);
  const Descriptor dir = OpenDirectory(file);
  if (dir.get() < 0) return 0;
  int removed = 0;
  for (const Stale& stale : FindStale(file.string(), dir.get())) {
    // Still the file that was found and locked under that name.
    struct stat st {};
    if (fstatat(dir.get(), stale.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_dev == stale.device && st.st_ino == stale.inode &&
        unlinkat(dir.get(), stale.name.c_str(), 0) == 0)
      ++removed;
  }
  return removed;
}

}  // namespace edumac8
