/*
 * Shows program memory as a hand-drawn dump grid of 16 rows and 18 columns and lets the user
 * overwrite bytes. DumpGridWidget only measures and paints the grid, and turns keys and mouse
 * events into calls on TDataF. TDataF keeps the cursor, the selection, the edit buffer and the
 * copy of EM being shown. Typed characters collect in the buffer for the current cell; a second
 * character or Enter commits them under the run guard, and the cursor then advances. RepaintMemory
 * refreshes the copy and invalidates only the cells whose byte or change mark differ.
 */
#include "gui/views/memory_window.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <mutex>

#include "core/machine/value_changes.h"
#include "core/text/messages.h"
#include "core/workbench/workbench.h"
#include "gui/views/grid_font.h"

namespace edumac8 {

// The dump grid: draws its cells through TDataF::DmpGridDrawCell and hands keys and mouse
// events to the window's handlers.
class DumpGridWidget : public QWidget {
 public:
  explicit DumpGridWidget(TDataF& window) : QWidget(&window), window_(window) {
    setObjectName("DmpGrid");
    // Small enough that the dump with its text column fits the narrow left pane.
    QFont dumpFont = GridFont();
    dumpFont.setPixelSize(11);
    setFont(dumpFont);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QFontMetrics metrics(font());
    // Column widths come from the font. The address column fits two blanks and two digits, each
    // byte column two digits, and the text column sixteen 'W's, each with a few pixels of padding.
    widths_[0] = metrics.horizontalAdvance(QStringLiteral("  00")) + 3;
    for (int c = 1; c <= 16; ++c) widths_[c] = metrics.horizontalAdvance(QStringLiteral("00")) + 3;
    widths_[kDumpTextColumn] = metrics.horizontalAdvance(QString(16, QLatin1Char('W'))) + 6;
    rowHeight_ = metrics.height() + 2;
    // The size is fixed: the width is the left edge of a column past the last one, and the height
    // is 16 rows, each with a one-pixel line below it.
    setFixedSize(ColumnLeft(kDumpColumns), kDumpRows * (rowHeight_ + 1));
  }

  QRect CellRect(int row, int column) const {
    // Rows are rowHeight_ + 1 apart, so a one-pixel gap of background shows between them as a
    // line.
    return {ColumnLeft(column), row * (rowHeight_ + 1), widths_[column], rowHeight_};
  }

  // The cell under a point, clamped into the grid.
  DumpCell CellAt(QPoint p) const {
    // Integer division gives the row, and points above or below the grid clamp to row 0 or 15.
    // Example: with rowHeight_ 15, y = 35 gives 35 / 16 = row 2.
    const int row = std::clamp(p.y() / (rowHeight_ + 1), 0, kDumpRows - 1);
    int column = 0;
    while (column < kDumpColumns - 1 && p.x() >= ColumnLeft(column + 1)) ++column;
    return {row, column};
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    // Filling the whole damaged area first leaves the gaps between cells in the mid colour; with
    // WA_OpaquePaintEvent nothing else clears the background.
    painter.fillRect(event->rect(), palette().mid());  // the grid lines
    for (int row = 0; row < kDumpRows; ++row)
      for (int column = 0; column < kDumpColumns; ++column) {
        const QRect rect = CellRect(row, column);
        // Only cells that meet the damaged rectangle are drawn, so RepaintMemory's per-cell
        // updates redraw just two cells for each changed byte.
        if (rect.intersects(event->rect())) window_.DmpGridDrawCell(painter, row, column, rect);
      }
  }

  void keyPressEvent(QKeyEvent* event) override {
    const QString text = event->text();
    // Enter and Backspace reach DmpGridKeyPress as '\r' and '\b'. A letter or digit typed without
    // Ctrl or Alt goes there as typed. Any other key tries the cursor keys and then the base
    // class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      window_.DmpGridKeyPress(QLatin1Char('\r'));
    } else if (event->key() == Qt::Key_Backspace) {
      window_.DmpGridKeyPress(QLatin1Char('\b'));
    } else if (!text.isEmpty() && text[0].isLetterOrNumber() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      window_.DmpGridKeyPress(text[0]);
    } else if (!MoveCursor(event)) {
      QWidget::keyPressEvent(event);
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    // Any press takes focus, so later keys reach the grid; only the left button moves the cursor
    // or selection.
    setFocus();
    if (event->button() == Qt::LeftButton) window_.DmpGridMouseDown(CellAt(event->pos()));
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) window_.DmpGridMouseMove(CellAt(event->pos()));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) window_.DmpGridMouseUp(CellAt(event->pos()));
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    window_.ContextMenu()->popup(event->globalPos());
  }

 private:
  // Lines part the address column, the bytes and the text; the bytes sit side by side as in
  // a printed dump.
  static int LineAfter(int column) { return column == 0 || column >= 16 ? 1 : 0; }

  // Sum of the widths and lines of the columns before. Only column 0 and columns 16 and up have a
  // line after them. Example: column 2 starts at widths_[0] + 1 + widths_[1].
  int ColumnLeft(int column) const {
    int x = 0;
    for (int c = 0; c < column; ++c) x += widths_[c] + LineAfter(c);
    return x;
  }

  // The grid's own cursor keys; the address and text columns are never entered.
  bool MoveCursor(QKeyEvent* event) {
    // Each move is clamped to rows 0-15 and byte columns 1-16. Home and End go to the ends of the
    // row, or with Ctrl to the first or last byte of the grid.
    DumpCell cell = window_.CurrentCell();
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
      case Qt::Key_Left:
        cell.column = std::max(cell.column - 1, 1);
        break;
      case Qt::Key_Right:
        cell.column = std::min(cell.column + 1, 16);
        break;
      case Qt::Key_Up:
        cell.row = std::max(cell.row - 1, 0);
        break;
      case Qt::Key_Down:
        cell.row = std::min(cell.row + 1, kDumpRows - 1);
        break;
      case Qt::Key_PageUp:
        cell.row = 0;
        break;
      case Qt::Key_PageDown:
        cell.row = kDumpRows - 1;
        break;
      case Qt::Key_Home:
        cell = control ? DumpCell{0, 1} : DumpCell{cell.row, 1};
        break;
      case Qt::Key_End:
        cell = control ? DumpCell{kDumpRows - 1, 16} : DumpCell{cell.row, 16};
        break;
      default:
        // Returning false lets keyPressEvent hand the key to QWidget.
        return false;
    }
    // SetCurrentCell also abandons an edit if the cell moved, and collapses the selection.
    window_.SetCurrentCell(cell);
    return true;
  }

  TDataF& window_;
  int widths_[kDumpColumns] = {};
  int rowHeight_ = 16;
};

TDataF::TDataF(Workbench& workbench, QWidget* parent)
    : QWidget(parent), workbench_(workbench), errorBox_(ModalErrorBox(this)) {
  setWindowTitle(QStringLiteral("EM 程序"));
  setObjectName("TDataF");
  grid_ = new DumpGridWidget(*this);
  status_ = new QStatusBar(this);
  status_->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(grid_, 0, Qt::AlignLeft | Qt::AlignTop);
  layout->addStretch(1);
  layout->addWidget(status_);

  // The menu holds a Change action and a ShowAs submenu of four checkable, mutually exclusive
  // entries. Their captions start empty; DmpMenuPopup fills them now and again every time the menu
  // is about to show.
  menu_ = new QMenu(this);
  menu_->setObjectName("DmpMenu");
  QAction* change = menu_->addAction(QString());
  change->setObjectName("Change");
  QMenu* showAs = menu_->addMenu(QString());
  showAs->menuAction()->setObjectName("ShowAs");
  auto* views = new QActionGroup(this);
  for (const char* name : {"Byte", "Word", "Longint", "Real"}) {
    QAction* item = showAs->addAction(QString::fromLatin1(name));
    // The object name is ShowAs followed by the entry's name, except that Longint gives
    // ShowAsLong.
    item->setObjectName(QStringLiteral("ShowAs") + (name[0] == 'L' ? "Long" : name));
    item->setCheckable(true);
    views->addAction(item);
    // Whichever entry is picked, ShowAsWhatClick puts the check back on Byte.
    connect(item, &QAction::triggered, this, &TDataF::ShowAsWhatClick);
  }
  connect(menu_, &QMenu::aboutToShow, this, &TDataF::DmpMenuPopup);
  DmpMenuPopup();

  // Focus given to the window passes to the grid, so typing works without clicking it first.
  setFocusProxy(grid_);
  RepaintMemory();
}

QWidget* TDataF::Grid() const { return grid_; }

void TDataF::RepaintMemory() {
  // Only the bytes that changed are drawn again; most micro-steps change none.
  const ProgramMemory& em = workbench_.machine.EM;
  // One mark bit per address: set where the live EM differs from execution control's change
  // baseline.
  const std::bitset<256> marked = CompareMemory(workbench_.control.ChangeBaseline().EM, em);
  for (int a = 0; a < 256; ++a) {
    // A byte is redrawn only when its value or its mark changed. Address a lies in row a / 16 and
    // byte column a % 16 + 1, and its row's text column is redrawn too. Example: a = 0x2B gives
    // row 2, column 12.
    if (em[a] == shown_[a] && marked[a] == marked_[a]) continue;
    grid_->update(grid_->CellRect(a / 16, a % 16 + 1));
    grid_->update(grid_->CellRect(a / 16, kDumpTextColumn));
  }
  // The copies are taken only after the loop, because the loop compares against the previous ones.
  shown_ = em;
  marked_ = marked;
}

void TDataF::SetCurrentCell(DumpCell cell) {
  // Cells outside the byte area are clamped into it; for example, column 0 becomes 1 and row 20
  // becomes 15.
  cell.row = std::clamp(cell.row, 0, kDumpRows - 1);
  cell.column = std::clamp(cell.column, 1, 16);
  // Moving away abandons an edit, so a typed digit never lands in another cell than the
  // one that shows it.
  if (editing_ && !(cell == current_)) AbandonEdit();
  current_ = selStart_ = selEnd_ = cell;
  grid_->update();
}

void TDataF::DmpGridDrawCell(QPainter& painter, int row, int column, const QRect& rect) {
  const QPalette& colours = palette();
  // The current row gets a dark top edge and a light bottom edge. Only the current byte cell takes
  // the base colour; every other cell takes the button colour.
  const bool currentRow = row == current_.row;
  const bool currentCell = currentRow && column == current_.column && column >= 1;
  painter.fillRect(rect, currentCell ? colours.base() : colours.button());
  if (currentRow) {
    painter.setPen(Qt::black);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.setPen(colours.base().color());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  }

  QColor ink = colours.text().color();
  const bool byte = column >= 1 && column < kDumpTextColumn;
  // Ink by priority: the address column is blue. A marked byte gets a yellow box and dark red
  // text, even inside the selection. Otherwise a selected byte is navy.
  if (column == 0) {
    ink = Qt::blue;
  } else if (byte && marked_[DumpAddress({row, column})]) {
    // What the last step or refresh wrote.
    painter.fillRect(rect.adjusted(1, 1, -1, -1), QColor(0xFF, 0xE0, 0x80));
    ink = QColor(0xB0, 0x00, 0x00);
  } else if (byte && InDumpSelection(selStart_, selEnd_, row, column)) {
    ink = QColor(0, 0, 128);  // navy
  }
  // The cell being edited shows the typed characters. Every other cell reads shown_, never the
  // live EM.
  const QString text = editing_ && editCell_ == DumpCell{row, column}
                           ? editBuffer_
                           : QString::fromStdString(DumpCellText(shown_, row, column));
  painter.setPen(ink);
  // Byte cells are centred; the address and text columns are left-aligned two pixels in.
  painter.drawText(rect.adjusted(byte ? 0 : 2, 0, 0, 0),
                   (byte ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, text);
}

void TDataF::DmpGridKeyPress(QChar key) {
  // Any key handled here clears the status bar first, including one that is then ignored.
  ClearStatus();
  // Enter commits a pending edit; with no edit open it does nothing.
  if (key == QLatin1Char('\r')) {
    if (editing_) Commit();
    return;
  }
  if (key == QLatin1Char('\b')) {
    // Backspace down to an empty buffer keeps the edit open, so a following Enter commits an empty
    // entry, which ParseDumpEntry rejects.
    if (editing_ && !editBuffer_.isEmpty()) editBuffer_.chop(1);
    grid_->update();
    return;
  }
  // Any letter or digit is taken here, even one that is not a hex digit, such as 'G'.
  // ParseDumpEntry rejects it on commit.
  if (!key.isLetterOrNumber()) return;
  if (!editing_) {
    editing_ = true;
    editBuffer_.clear();
    // The first character opens an edit on the current cell.
    editCell_ = current_;
  }
  editBuffer_ += key;
  grid_->update();
  // The second character commits at once: typing '4' then 'F' writes 0x4F without Enter.
  if (editBuffer_.size() >= 2) Commit();
}

void TDataF::Commit() {
  // The buffer is copied and the edit closed before parsing. After a rejected entry the cell shows
  // its stored byte again and the cursor stays.
  const QString typed = editBuffer_;
  AbandonEdit();
  const std::optional<std::uint8_t> value = ParseDumpEntry(typed.toStdString());
  if (!value) {
    // The message is followed by the typed text in quotes.
    errorBox_(QString::fromStdString(MessageText(msg::kIllegalCharacter)) + " \"" + typed + "\"");
    return;
  }
  Machine& m = workbench_.machine;
  {
    // A run in progress finishes its micro-step first; the next one starts from the edit.
    RunGuard guard(workbench_.control);
    // The byte goes into the state the next step starts from. Copying the whole live EM there
    // instead would bring back an older record's memory after a look back in the trace.
    const int address = DumpAddress(current_);
    // current_ equals editCell_ here, because every path that moves the cursor abandons the edit
    // first. Writing shown_ as well shows the new byte without waiting for RepaintMemory.
    m.EM[address] = m.CurrentRecord.EM[address] = shown_[address] = *value;
  }
  // The cursor moves on: for example, row 3, column 16 goes to row 4, column 1, and the last cell
  // stays where it is.
  SetCurrentCell(AdvanceDumpCursor(current_));
}

void TDataF::AbandonEdit() {
  editing_ = false;
  editBuffer_.clear();
  grid_->update();
}

void TDataF::ClearStatus() { status_->clearMessage(); }

void TDataF::DmpGridMouseDown(DumpCell cell) {
  ClearStatus();
  // A click closes any open edit without committing it.
  AbandonEdit();
  // The address and text columns never become current.
  if (cell.column >= 1 && cell.column <= 16) current_ = cell;
  selStart_ = selEnd_ = cell;
  grid_->update();
}

void TDataF::DmpGridMouseMove(DumpCell cell) {
  // The end may lie in the address or text column; InDumpSelection decides which byte cells that
  // covers.
  selEnd_ = cell;
  grid_->update();
}

// Release settles the selection end just as a last move would.
void TDataF::DmpGridMouseUp(DumpCell cell) { DmpGridMouseMove(cell); }

void TDataF::DmpMenuPopup() {
  // The captions are read from MessageText each time the menu opens, and Byte is checked again.
  menu_->findChild<QAction*>("Change")->setText(QString::fromStdString(MessageText(msg::kModify)));
  for (QAction* action : menu_->actions())
    if (action->objectName() == "ShowAs")
      action->setText(QString::fromStdString(MessageText(msg::kShowAs)));
  findChild<QAction*>("ShowAsByte")->setChecked(true);
}

void TDataF::ShowAsWhatClick() {
  AbandonEdit();
  findChild<QAction*>("ShowAsByte")->setChecked(true);
  // After picking a view the selection collapses onto the cursor.
  selStart_ = selEnd_ = current_;
  grid_->update();
}

}  // namespace edumac8
