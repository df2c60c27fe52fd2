#include "core/install/inf_patch.h"

#include "core/platform/file_io.h"

namespace edumac8::install {
namespace {

constexpr std::string_view kHeader = "[FakeModemCopyFileSection]";

// The header is compared with every second byte only, the low bytes of its UTF-16 characters;
// it may start at an odd offset in a file that lost a byte.
bool HeaderAt(std::string_view inf, std::size_t p) {
  for (std::size_t i = 0; i < kHeader.size(); ++i)
    if (inf[p + 2 * i] != kHeader[i]) return false;
  return true;
}

// The UTF-16 character at `p` (low byte first) is the ASCII `c`.
bool CharacterAt(std::string_view inf, std::size_t p, char c) {
  return p + 1 < inf.size() && inf[p] == c && inf[p + 1] == '\0';
}

}  // namespace

InfEdit CommentFakeModemCopyLine(std::string_view inf) {
  if (inf.empty() || inf.size() > kMaxInfBytes) return {InfUpdate::NotUpdated, {}};
  const std::size_t span = 2 * (kHeader.size() - 1) + 1;
  for (std::size_t p = 0; p + span <= inf.size(); ++p) {
    if (!HeaderAt(inf, p)) continue;
    // The characters after the header, in step with it, up to the LF that ends its line.
    std::size_t lf = p + 2 * kHeader.size();
    while (lf + 1 < inf.size() && !CharacterAt(inf, lf, '\n')) lf += 2;
    if (!CharacterAt(inf, lf, '\n')) return {InfUpdate::NotUpdated, {}};
    const std::size_t next = lf + 2;
    if (CharacterAt(inf, next, ';')) return {InfUpdate::AlreadyUpdated, {}};
    std::string updated(inf);
    updated.insert(next, std::string_view(";\0", 2));
    return {InfUpdate::Updated, std::move(updated)};
  }
  return {InfUpdate::NotUpdated, {}};
}

InfUpdate PatchInfFile(const std::string& path) {
  const ErrorOr<std::string> bytes = ReadWholeFile(path, kMaxInfBytes);
  if (!bytes) return InfUpdate::NotUpdated;
  const InfEdit edit = CommentFakeModemCopyLine(*bytes);
  if (edit.result != InfUpdate::Updated) return edit.result;
  return ReplaceFileAtomic(path, edit.bytes) ? InfUpdate::Updated : InfUpdate::NotUpdated;
}

}  // namespace edumac8::install
