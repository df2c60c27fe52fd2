// Any bytes as a modem INF file: the update either leaves it alone or inserts exactly one
// UTF-16 semicolon, after which it finds the file updated already.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/install/inf_patch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace edumac8::install;
  const std::string inf(reinterpret_cast<const char*>(data), size);
  const InfEdit edit = CommentFakeModemCopyLine(inf);
  if (edit.result != InfUpdate::Updated) return 0;
  const std::string& updated = edit.bytes;
  if (updated.size() != inf.size() + 2) std::abort();
  // The old bytes around one inserted pair: common prefix and suffix cover the whole file.
  std::size_t prefix = 0, suffix = 0;
  while (prefix < inf.size() && updated[prefix] == inf[prefix]) ++prefix;
  while (suffix < inf.size() &&
         updated[updated.size() - 1 - suffix] == inf[inf.size() - 1 - suffix])
    ++suffix;
  if (prefix + suffix < inf.size()) std::abort();
  if (updated.size() <= kMaxInfBytes &&
      CommentFakeModemCopyLine(updated).result != InfUpdate::AlreadyUpdated)
    std::abort();
  return 0;
}
