/*
 * Fills and drives the trace grid from the machine's trace history. Selecting a row restores that
 * record into the machine and redraws the bit and register panels, with changes measured against
 * the preceding record.
 */
#include "gui/views/trace_window.h"

#include <algorithm>

#include "core/workbench/workbench.h"

namespace edumac8 {

TuTRCF::TuTRCF(Workbench& workbench, QWidget* parent)
    : MicroWordWindow(workbench, QStringLiteral("跟踪"), parent) {
  setObjectName("TuTRCF");
}

void TuTRCF::FillTraceGrid() {
  Machine& m = workbench_.machine;
  m.BuildStepCountTable();
  model_->Refill([&](int i) { return TraceGridRowOf(workbench_.isa, m, i); });
}

void TuTRCF::ShowTraceWord() {
  const TraceHistory& history = workbench_.machine.history;
  const int row = CurrentGridRow();
  const int count = history.Count();
  // With 5 records, row 3 gives index 2, and the registers are compared with record 1. No current
  // row gives the newest record, and with no records the clamp range collapses to 0.
  const int index = std::clamp(row > 0 ? row - 1 : count - 1, 0, std::max(count - 1, 0));
  // Each row is one micro-step: its changes are those against the row above.
  ShowCurrentWordAndRegisters(count > 0 && index > 0 ? history[index - 1].state
                                                     : workbench_.machine.state);
}

void TuTRCF::SelectNewestRecord(bool animate) {
  SelectGridRow(workbench_.machine.history.Count(), animate);
}

void TuTRCF::uMGridSelectCell(int r) {
  Machine& m = workbench_.machine;
  const int count = m.history.Count();
  if (count == 0) return;
  // A row past the last record falls back to the newest one.
  m.RestoreFrom(m.history[r - 1 < count ? r - 1 : count - 1]);
  ShowTraceWord();
  DecodeAndRedrawIfAnimating();
}

void TuTRCF::MMClick(int /*bit*/, bool /*checked*/) {
  FillTraceGrid();
  ShowTraceWord();
}

}  // namespace edumac8
