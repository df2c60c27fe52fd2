/*
 * A read-only table model over the instruction set: kEntries rows, and as many columns as an
 * InstrGridRow holds. Each cell's text is built when the view asks, by InstrGridRowOf for the row,
 * so nothing is cached and Refresh only signals a change.
 */
#include "gui/isa/instr_grid_model.h"

#include "core/isa/grid_rows.h"

namespace edumac8 {

InstrGridModel::InstrGridModel(const InstructionSystem& isa, QObject* parent)
    : QAbstractTableModel(parent), isa_(isa) {}

void InstrGridModel::Refresh() {
  emit dataChanged(index(0, 0), index(kEntries - 1, columnCount() - 1), {Qt::DisplayRole});
}

int InstrGridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent gets no rows, which keeps the table flat.
  return parent.isValid() ? 0 : kEntries;
}

int InstrGridModel::columnCount(const QModelIndex& parent) const {
  // The column count is the size of a default InstrGridRow, so every row must have that same size.
  return parent.isValid() ? 0 : static_cast<int>(InstrGridRow{}.size());
}

QVariant InstrGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(InstrGridRowOf(isa_, index.row())[index.column()]);
}

QVariant InstrGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return QString::fromStdString(InstrGridHeader()[section]);
  // Vertical headers number rows from 1.
  return section + 1;
}

}  // namespace edumac8
