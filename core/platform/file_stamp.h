// What a file looked like on disk when a window read or wrote it: enough to notice that
// another program changed it since.
#pragma once

#include <cstdint>
#include <string>

namespace edumac8 {

struct FileStamp {
  bool exists = false;
  std::int64_t modifiedNs = 0;  // modification time
  std::uint64_t size = 0;
  // The file's identity: a file replaced by renaming another over it is another file.
  std::uint64_t device = 0, inode = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` as it is now (links followed); exists is false when there
// is none.
FileStamp StampOf(const std::string& path);

}  // namespace edumac8
