/*
 * Turns the instruction table, the machine's micro-program and its trace history into the cell
 * strings of the three grids. The instruction-set rows come from InstrTable and the text functions
 * of InstructionSystem. The micro-program and trace rows share FillWordColumns, which decodes one
 * 24-bit micro-word through the micro_texts functions and reads its state number from
 * m.StepCountTable. Only column 0 (mnemonic) and column 2 (address with the current-row arrow) are
 * filled differently.
 */
#include "core/isa/grid_rows.h"

#include "core/isa/disassembler.h"
#include "core/isa/micro_texts.h"

namespace edumac8 {
namespace {

// Columns 1 and 3-10 of a micro-word's row; column 0 and 2 differ between the windows.
void FillWordColumns(MicroGridRow& row, std::uint8_t stepCount, std::uint32_t w) {
  // The step count is looked up by the caller: by micro-address in the micro-program grid, and by
  // the record's uPC in the trace grid.
  row[1] = StateText(stepCount, w);
  row[3] = HexText(w);
  row[4] = DataOutText(w);
  row[5] = DataInText(w);
  row[6] = AddressOutText(w);
  row[7] = AluText(w);
  row[8] = ShiftText(w);
  row[9] = UpcText(w);
  row[10] = PcText(w);
}

// Only immediate and memory operands occupy a code byte, so only they get a marker; every other
// kind yields an empty cell.
const char* ByteKindText(std::uint8_t kind) {
  return kind == OpImm ? "II" : kind == OpMem ? "MM" : "";
}

bool TakesByte(std::uint8_t kind) { return kind == OpImm || kind == OpMem; }

}  // namespace

InstrGridRow InstrGridHeader() { return {"助记符", "机器码1", "机器码2", "机器码3", "注释"}; }

// Bits 7..2 are printed and the low two are shown as "xx", because an entry covers four op-codes.
// Example: 0x14 gives "000101xx    14 - 17".
std::string OpcodeBinaryText(std::uint8_t opcode) {
  std::string bits;
  for (int b = 7; b >= 2; --b) bits += ((opcode >> b) & 1) ? '1' : '0';
  return bits + "xx    " + Hex2(opcode) + " - " + Hex2(opcode | 3);
}

// Column 2 shows the first operand that takes a byte. Example: (OpReg, OpImm) gives "II" here and
// nothing in column 3; (OpImm, OpMem) gives "II" here and "MM" in column 3.
std::string OperandByteText(std::uint8_t kind1, std::uint8_t kind2) {
  return TakesByte(kind1) ? ByteKindText(kind1) : ByteKindText(kind2);
}

std::string SecondOperandByteText(std::uint8_t kind1, std::uint8_t kind2) {
  return TakesByte(kind1) && TakesByte(kind2) ? ByteKindText(kind2) : "";
}

InstrGridRow InstrGridRowOf(const InstructionSystem& isa, int entry) {
  const InstrEntry& e = isa.InstrTable[entry];
  const std::uint8_t opcode = static_cast<std::uint8_t>(entry * 4);
  // An undefined entry still shows its group's op-codes, which are derived from the index, e.g.
  // entry 5 gives 0x14.
  if (!e.defined) return {"", OpcodeBinaryText(opcode), "", "", "未使用"};
  return {isa.EntryText(entry), OpcodeBinaryText(e.opcode), OperandByteText(e.kind1, e.kind2),
          SecondOperandByteText(e.kind1, e.kind2), isa.CommentText(entry)};
}

MicroGridRow MicroGridHeader() {
  return {"助记符",   "状态",   "微地址",   "微程序", "数据输出", "数据打入",
          "地址输出", "运算器", "移位控制", "uPC",    "PC"};
}

MicroGridRow MicroGridRowOf(const InstructionSystem& isa, const Machine& m, int a) {
  MicroGridRow row;
  const std::uint32_t w = m.uM[a] & kWordMask;
  // Only the first micro-address of each group of four gets its instruction's text, e.g. a = 0x14
  // shows InstrTextTable[5].
  if (a % 4 == 0) row[0] = isa.InstrTextTable[a / 4];
  FillWordColumns(row, m.StepCountTable[a], w);
  row[2] = AddressText(a, a == m.state[Field::uPC]);
  return row;
}

MicroGridRow TraceGridRowOf(const InstructionSystem& isa, const Machine& m, int i) {
  MicroGridRow row;
  // Indexes past the end of the history give a row of empty strings, so a grid may ask for more
  // rows than there are records.
  if (i >= m.history.Count()) return row;
  const TraceRecord& rec = m.history[i];
  const std::uint8_t p = rec.state[Field::PC], u = rec.state[Field::uPC];
  // The word comes from the recorded state, so the row shows what was executed even if uM has
  // since been edited.
  const std::uint32_t w = WordOf(rec.state);
  // A uPC with low bits 00 is the first step of an instruction group, the only step that gets an
  // instruction text.
  if ((u & 3) == 0) {
    // PC has already moved past the op-code byte, so the op-code is read at p - 1. Example: p =
    // 0x10 reads EM[0x0F] and formats it at address 0x0F, with operands EM[0x10] and EM[0x11].
    std::uint8_t a = p == 0 ? 0 : static_cast<std::uint8_t>(p - 1);
    std::uint8_t b0 = rec.EM[static_cast<std::uint8_t>(p - 1)];
    // With the ICOE status bit clear, the row shows 0xB8, the _INT_ group's op-code, at address p
    // instead of the byte in memory.
    if (!(rec.state[Field::STATUS] & status::ICOE)) {
      b0 = 0xB8;
      a = static_cast<std::uint8_t>(a + 1);
    }
    row[0] = FormatInstruction(isa, a, b0, rec.EM[p], rec.EM[static_cast<std::uint8_t>(p + 1)]);
  }
  FillWordColumns(row, m.StepCountTable[u], w);
  // The trace marks the newest record as current rather than comparing against uPC.
  row[2] = AddressText(u, i == m.history.Count() - 1);
  return row;
}

}  // namespace edumac8
