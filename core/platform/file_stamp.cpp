/*
 * Takes a FileStamp from the file's stat record.
 */
#include "core/platform/file_stamp.h"

#include <sys/stat.h>

namespace edumac8 {

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // Seconds and nanoseconds become one count: 3 s and 5 ns give 3000000005.
  return {true, std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          std::uint64_t(st.st_size), std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

}  // namespace edumac8
