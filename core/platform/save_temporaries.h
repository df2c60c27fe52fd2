// The temporary files of atomic saves. A save writes the new contents beside the file it
// replaces under a hidden name of its own, holds a lock on it while it lives and renames it
// over the file at the end (file_io.h). A save killed in the middle leaves the temporary
// behind, with the new text in it; the next open or save of that file removes it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace edumac8 {

// The hidden name a save of the file `fileName` (its name alone, without the directory)
// gives its temporary, up to the random part: ".edumac8-", sixteen hex digits of a hash of
// the name, "-". The random part is kTemporaryRandomChars of 0-9 and a-z.
std::string TemporaryPrefix(const std::string& fileName);
inline constexpr std::size_t kTemporaryRandomChars = 6;

// Temporaries that saves of `path` left behind and that no save is writing any more: a name
// a save of that file gives (beside the file, or beside the target of a link at `path`), a
// regular file of this user, locked by no live save, and unchanged since before this process
// started or for a minute. Their full paths, oldest first.
std::vector<std::string> StaleTemporaries(const std::string& path);

// Removes StaleTemporaries(path); returns how many went.
int RemoveStaleTemporaries(const std::string& path);

}  // namespace edumac8
