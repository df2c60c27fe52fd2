// Any bytes as an instruction-system source. The reader gives errors or a system, never both,
// at most one error per line, each at a line and column inside the text. A system it builds
// holds only what an .INS file can (mnemonics of at most 12 characters, comments of at most 80
// bytes, neither with a control character), and writing it as a source and building that gives
// the same .INS bytes and the same source once more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/isa/ins_file.h"
#include "core/isa/ums_lexer.h"
#include "core/isa/ums_reader.h"
#include "core/isa/ums_writer.h"
#include "core/platform/text_codec.h"

namespace edumac8 {
namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool HasControlCharacter(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

void CheckErrors(std::string_view text, const UmsBuild& build) {
  const std::vector<std::string_view> lines = SplitUmsLines(text);
  int previous = 0;
  for (const UmsDiagnostic& e : build.errors) {
    Check(e.line > previous && e.line <= static_cast<int>(lines.size()));
    const std::string_view line = lines[e.line - 1];
    Check(e.column >= 1 && e.column <= UmsColumnAt(line, line.size()));
    Check(!e.text.empty());
    previous = e.line;
  }
  Check(build.warnings.empty());
}

void CheckSystem(const UmsBuild& build) {
  for (int i = 0; i < kEntries; ++i) {
    const InstrEntry& e = build.isa.InstrTable[i];
    Check(e.opcode == 4 * i);
    if (!e.defined) continue;
    Check(e.mnemonic.size() <= 12 && e.comment.size() <= 80);
    Check(!HasControlCharacter(e.mnemonic) && !HasControlCharacter(e.comment));
    Check(e.kind1 <= OpMem && e.kind2 <= OpMem);
  }
  const UmsSource source = UmsSourceOf(build.isa, build.uM);
  Check(!source.problem);
  const UmsBuild again = BuildUms(source.text);
  Check(again.ok());
  Check(EncodeInsFile(again.isa, again.uM) == EncodeInsFile(build.isa, build.uM));
  Check(WriteUms(again.isa, again.uM) == source.text);
}

}  // namespace
}  // namespace edumac8

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace edumac8;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // As the editor gives it when the bytes are text, else as they are.
  const std::optional<DecodedText> decoded = DecodeTextFile(bytes);
  const std::string text = decoded ? decoded->utf8 : std::string(bytes);
  const UmsBuild build = BuildUms(text);
  if (build.ok())
    CheckSystem(build);
  else
    CheckErrors(text, build);
  return 0;
}
