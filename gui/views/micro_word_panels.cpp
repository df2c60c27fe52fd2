/*
 * Builds the two panels of the micro-word window. MicroWordBitPanel lays out the 24 bits of a
 * micro-word as labelled check boxes, bit 23 first, with a gap at each byte boundary, and passes
 * each click on as bitClicked(bit, checked). RegisterPanel turns a MachineState into texts: the
 * registers, buses and ALU outputs in hex, plus the C and Z flags. It marks what changed against
 * an earlier state and paints three columns of eight lines. It repaints only when a text or a mark
 * differs.
 */
#include "gui/views/micro_word_panels.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "core/isa/signal_hints.h"
#include "core/machine/micro_word.h"
#include "core/machine/value_changes.h"
#include "gui/views/grid_font.h"

namespace edumac8 {
namespace {

// name is the object name that IndexOf looks up; caption is the prefix of the shown text.
struct RegisterSpec {
  const char* name;
  const char* caption;
  Field field;
};

// Three columns of eight: the programmer's registers; the control registers with the flags
// below them; the buses and the ALU outputs.
constexpr RegisterSpec kRegisters[20] = {
    {"SRegPC", "PC:", Field::PC},    {"SReguPC", "uPC:", Field::uPC},
    {"SRegA", "A:", Field::A},       {"SRegW", "W:", Field::W},
    {"SRegR0", "R0:", Field::R0},    {"SRegR1", "R1:", Field::R1},
    {"SRegR2", "R2:", Field::R2},    {"SRegR3", "R3:", Field::R3},
    {"SRegIR", "IR:", Field::IR},    {"SRegST", "ST:", Field::ST},
    {"SRegIA", "IA:", Field::IA},    {"SRegMAR", "MAR:", Field::MAR},
    {"SRegIN", "IN:", Field::IN},    {"SRegOUT", "OUT:", Field::OUT},
    {"SABUS", "ABUS:", Field::ABUS}, {"SDBUS", "DBUS:", Field::DBUS},
    {"SIBUS", "IBUS:", Field::IBUS}, {"SL", "L:", Field::L},
    {"SD", "D:", Field::D},          {"SR", "R:", Field::R},
};
// Lines per column: a place p is drawn in column p / 8 at line p % 8.
constexpr int kRegisterRows = 8;
constexpr int kMargin = 6;
// Grid place of kRegisters[i] (i < 20) and of the flags C and Z (20, 21), counted down the
// columns.
constexpr int PlaceOf(int i) {
  // Example: i = 14 (ABUS) goes to place 16, the first line of the third column. The flags take
  // places 14 and 15, the last two lines of the middle column.
  if (i < 14) return i;      // PC … R3, then IR … OUT
  if (i < 20) return i + 2;  // ABUS … R
  return i - 20 + 14;        // C, Z at the end of the middle column
}

// The buses and the ALU outputs change with nearly every micro-step; marking them would hide
// what the step stored.
bool IsStorage(Field f) {
  switch (f) {
    case Field::ABUS:
    case Field::DBUS:
    case Field::IBUS:
    case Field::D:
    case Field::L:
    case Field::R:
      return false;
    default:
      return true;
  }
}

const QColor kChangedBackground(0xFF, 0xE0, 0x80);
const QColor kChangedText(0xB0, 0x00, 0x00);

QString Hex2(std::uint8_t value) {
  // Two uppercase hex digits with a leading zero where needed: 10 gives "0A".
  return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

}  // namespace

MicroWordBitPanel::MicroWordBitPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setHorizontalSpacing(2);
  layout->setVerticalSpacing(0);
  QFont small = font();
  small.setPointSize(7);
  // Every bit gets the width of the widest name, so the boxes line up evenly.
  int widest = 0;
  for (int bit = 0; bit < 24; ++bit)
    widest = std::max(widest, QFontMetrics(small).horizontalAdvance(SignalName(bit)));
  int column = 0;
  // Boxes run left to right from bit 23 down to 0. A narrow empty column goes in before bits 15
  // and 7, so the boxes form three groups of eight.
  for (int bit = 23; bit >= 0; --bit) {
    if (bit == 15 || bit == 7) layout->setColumnMinimumWidth(column++, 10);  // byte gap
    auto* label = new QLabel(SignalName(bit), this);
    label->setFont(small);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("MM%1").arg(bit));
    // What the bit does, so a student knows what ticking its box means.
    const QString hint = QString::fromStdString(SignalHint(bit));
    label->setToolTip(hint);
    box->setToolTip(hint);
    layout->setColumnMinimumWidth(column, widest);
    layout->addWidget(label, 0, column, Qt::AlignHCenter);
    layout->addWidget(box, 1, column, Qt::AlignHCenter);
    // Only user clicks emit, because setChecked does not send clicked; ShowWord therefore never
    // echoes a bitClicked back.
    connect(box, &QCheckBox::clicked, this,
            [this, bit](bool checked) { emit bitClicked(bit, checked); });
    boxes_[bit] = box;
    ++column;
  }
  // A stretching column after the last box keeps the boxes packed to the left.
  layout->setColumnStretch(column, 1);
}

void MicroWordBitPanel::ShowWord(std::uint32_t word) {
  // Only bits 0-23 are shown; higher bits of `word` are ignored.
  for (int bit = 23; bit >= 0; --bit) boxes_[bit]->setChecked((word >> bit) & 1);
}

// The word is rebuilt from the boxes, so bits above 23 are always zero.
std::uint32_t MicroWordBitPanel::Word() const {
  std::uint32_t word = 0;
  for (int bit = 0; bit < 24; ++bit)
    if (boxes_[bit]->isChecked()) word |= 1u << bit;
  return word;
}

RegisterPanel::RegisterPanel(QWidget* parent) : QWidget(parent) {
  setFont(GridFont());
  const QFontMetrics metrics(font());
  // Each column fits the widest text, "DBUS:FF", plus some spacing.
  columnWidth_ = metrics.horizontalAdvance(QStringLiteral("DBUS:FF")) + 14;
  lineHeight_ = metrics.height() + 1;
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // Gives the panel texts before its first paint.
  ShowState(MachineState{});
}

QSize RegisterPanel::sizeHint() const {
  return {3 * columnWidth_ + 2 * kMargin, kRegisterRows * lineHeight_ + 2 * kMargin};
}

void RegisterPanel::ShowState(const MachineState& state, const MachineState& before) {
  const StateChanges changes = CompareStates(before, state);
  std::array<QString, kItems> texts;
  std::array<bool, kItems> changed{};
  for (int i = 0; i < 20; ++i) {
    const Field f = kRegisters[i].field;
    texts[i] = kRegisters[i].caption + Hex2(state[f]);
    // Buses and ALU outputs are never marked, whatever changed.
    changed[i] = IsStorage(f) && changes.Changed(f);
  }
  // The flags are read as single bits of F and shown as 0 or 1.
  texts[20] = state[Field::F] & flag::RCy ? "C:1" : "C:0";
  texts[21] = state[Field::F] & flag::RZ ? "Z:1" : "Z:0";
  changed[20] = changes.carry;
  changed[21] = changes.zero;
  // Equal texts and marks skip update(), so refreshes that change nothing shown do not repaint.
  if (texts == texts_ && changed == changed_) return;
  texts_ = std::move(texts);
  changed_ = changed;
  update();
}

// Maps an object name to its item, with C and Z after the twenty registers. An unknown name gives
// -1, which makes Text empty and Highlighted false.
int RegisterPanel::IndexOf(const QString& name) const {
  for (int i = 0; i < 20; ++i)
    if (name == QLatin1String(kRegisters[i].name)) return i;
  if (name == QLatin1String("SRegC")) return 20;
  if (name == QLatin1String("SRegZ")) return 21;
  return -1;
}

QString RegisterPanel::Text(const QString& name) const {
  const int i = IndexOf(name);
  return i < 0 ? QString() : texts_[i];
}

bool RegisterPanel::Highlighted(const QString& name) const {
  const int i = IndexOf(name);
  return i >= 0 && changed_[i];
}

void RegisterPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  for (int i = 0; i < kItems; ++i) {
    const int place = PlaceOf(i);
    // Example: place 16 lies at x = kMargin + 2 * columnWidth_, y = kMargin, the top of the third
    // column.
    const QRect cell(kMargin + place / kRegisterRows * columnWidth_,
                     kMargin + place % kRegisterRows * lineHeight_, columnWidth_, lineHeight_);
    if (changed_[i]) {
      // The highlight covers only the text plus two pixels on each side, not the whole column.
      const int width = metrics.horizontalAdvance(texts_[i]) + 4;
      painter.fillRect(QRect(cell.left() - 2, cell.top(), width, cell.height()),
                       kChangedBackground);
      painter.setPen(kChangedText);
    } else {
      painter.setPen(palette().color(QPalette::WindowText));
    }
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, texts_[i]);
  }
}

}  // namespace edumac8
