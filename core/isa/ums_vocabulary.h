// The words of the instruction-system source (.UMS) that stand for micro-word bits: the 18
// single-bit signals by their names, the data-bus source code X and the ALU function code S by
// named values, and the cell's high byte. The reader, the writer, the editor's highlighting and
// its hover hints all take them from here, so they cannot disagree.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine/micro_word.h"

namespace edumac8 {

// The single-bit signals in the order the writer lists them: the address, the data-bus
// sources, the ALU, then what is loaded. A signal is written when asserted; the writer never
// deals in active-low levels. CN (active high) acts only with the shifter: in a word with
// X=SHR or X=SHL it is written when it is 1 ("X=SHR CN", a shift through the carry); in any
// other word it is 1 unless written "CN=0", as in the empty word and every word of the
// built-in micro-program.
const std::array<Signal, 18>& UmsSignalOrder();

// X=SHR and X=SHL, the codes that put the shifter on the data bus.
constexpr bool IsShiftSource(unsigned code) { return code == 5 || code == 6; }

// Names of the codes, code 0 to 7: X "IN" ... "NONE", S "ADD" ... "A". Code 7 is what a word
// that does not name the field gets.
const std::array<const char*, 8>& SourceCodeNames();
const std::array<const char*, 8>& AluCodeNames();

// Look-ups of a word in any letter case. A code is also accepted as three binary digits
// ("101"), the way the course's tables give it.
std::optional<Signal> FindUmsSignal(std::string_view word);
std::optional<unsigned> FindSourceCode(std::string_view word);
std::optional<unsigned> FindAluCode(std::string_view word);

// The field names and the directive of the source.
inline constexpr std::string_view kSourceField = "X";
inline constexpr std::string_view kAluField = "S";
inline constexpr std::string_view kHighField = "HIGH";
inline constexpr std::string_view kHighDirective = ".HIGH";
// The empty word (24 bits set) written as a word of its own.
inline constexpr std::string_view kEmptyWordText = "-";

// A micro-word (the low 24 bits of `word`) as the source writes it: its asserted signals and
// codes other than 7 in the writer's order ("PCOE EMRD IREN"), or "-" for the empty word.
std::string MicroWordText(std::uint32_t word);

// Everything the editor highlights, by class, in upper case.
struct UmsVocabulary {
  std::vector<std::string> signals;      // PCOE, EMRD, ...
  std::vector<std::string> fields;       // X, S, HIGH
  std::vector<std::string> sourceCodes;  // values of X
  std::vector<std::string> aluCodes;     // values of S
  std::vector<std::string> directives;   // .HIGH
};
const UmsVocabulary& Vocabulary();

// What a signal, a field, a code value, the empty word or a hex word means, in the words of
// the micro-word texts (UTF-8). `line` is one line of a source, `offset` a byte offset into
// it; the hint is that of the word the offset lies in, or nothing when that word is none of
// the above (a mnemonic, a remark, blanks).
std::optional<std::string> UmsHintAt(std::string_view line, std::size_t offset);

}  // namespace edumac8
