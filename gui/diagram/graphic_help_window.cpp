/*
 * Draws and drives the graphic help. GraphicHelpCanvas only reads the GraphicHelp model it is
 * given. Each paint lays down the silver area, raised edges for the flat blocks, the switches from
 * the model's two bit masks, the indicator arrows and finally the pins with the current wire. A
 * tooltip names the pin under the cursor. TStruc owns the model, builds the button row above the
 * canvas and the status line below, and after each model change calls ShowState to update buttons,
 * text and drawing.
 */
#include "gui/diagram/graphic_help_window.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/platform/text_codec.h"
#include "core/workbench/workbench.h"
#include "gui/diagram/diagram_colours.h"

namespace edumac8 {

GraphicHelpCanvas::GraphicHelpCanvas(const GraphicHelp& help, QWidget* parent)
    : DiagramCanvas(Drawing::Help, parent), help_(help) {
  setObjectName("pbHost");
}

int GraphicHelpCanvas::PinUnder(QPoint point) const {
  // Linear search in pin order, so where mapped rectangles overlap the lower pin number wins.
  for (int pin = 0; pin < kPinCount; ++pin)
    if (Scale().Map(PinRect(pin)).contains(point)) return pin;
  return -1;
}

bool GraphicHelpCanvas::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return DiagramCanvas::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const int pin = PinUnder(help->pos());
  // Off a pin the hint is hidden and the event marked ignored, but returning true keeps the base
  // class from handling the tooltip event.
  if (pin < 0) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  const Pin p = edumac8::PinAt(pin);
  QToolTip::showText(help->globalPos(),
                     QString("引脚 %1: %2 (%3)")
                         .arg(pin)
                         .arg(QString::fromUtf8(p.signal.data(), qsizetype(p.signal.size())))
                         .arg(QString::fromUtf8(p.block.data(), qsizetype(p.block.size()))),
                     this);
  return true;
}

void GraphicHelpCanvas::paintEvent(QPaintEvent*) {
  using namespace colours;
  QPainter p(this);
  PaintArea(p, kSilver);
  // A raised edge under every flat block: the blocks lie on the box's board.
  const int line = Scale().Length(1);
  // Walks block ids from the first up to R3, so it relies on the blocks that need an edge coming
  // first in BlockId's order; the ALU is skipped because its symbol is drawn instead. White top
  // and left edges with gray bottom and right ones make each block look raised.
  for (int i = 0; i <= Index(BlockId::R3); ++i) {
    if (BlockId(i) == BlockId::ALU) continue;
    const QRect r = Scale().Map(BlockRect(BlockId(i)));
    p.fillRect(QRect(r.left(), r.top(), r.width(), line), kWhite);
    p.fillRect(QRect(r.left(), r.top(), line, r.height()), kWhite);
    p.fillRect(QRect(r.left(), r.bottom() + 1 - line, r.width(), line), kGray);
    p.fillRect(QRect(r.right() + 1 - line, r.top(), line, r.height()), kGray);
  }
  // Pins go last so they lie on top of the switches, arrows and block edges.
  PaintSwitches(p);
  // Each of the two indicator pins gets an arrow chosen from the same two masks the switches use.
  for (int k = 0; k < 2; ++k)
    PaintArrow(p, kIndicatorPins[k], IndicatorArrow(help_.MarkedMask(), help_.PositionMask(), k));
  PaintPins(p);
}

void GraphicHelpCanvas::PaintSwitches(QPainter& p) const {
  using namespace colours;
  const int line = Scale().Length(1);
  const auto outlined = [&](const DrawRect& r, const QColor& fill) {
    const QRect outer = Scale().Map(r);
    p.fillRect(outer, kNavy);
    // A navy outline one line thick around the fill.
    p.fillRect(outer.adjusted(line, line, -line, -line), fill);
  };
  for (int i = 0; i < kSwitchCount; ++i) {
    // Bit i of each mask belongs to switch i: the position mask places the knob, and the marked
    // mask paints it red.
    const bool marked = (help_.MarkedMask() >> i) & 1;
    const bool up = (help_.PositionMask() >> i) & 1;
    outlined(SwitchRect(i), kSilver);
    outlined(KnobRect(i, up), marked ? kRed : kSilver);
  }
}

void GraphicHelpCanvas::PaintArrow(QPainter& p, int pin, Arrow arrow) const {
  if (arrow == Arrow::None) return;
  // Above the pin: a shaft and a head, 7 pixels wide and 10 high.
  const DrawPoint c = PinCentre(pin);
  // In drawing units the arrow spans from 16 to 6 pixels above the pin's centre. For Down the tip
  // is at the lower end and the 5-pixel head's base lies 5 above it; for Up both mirror to the
  // top, and the shaft runs from the base to the other end.
  const double top = c.y - 16, bottom = c.y - 6, x = c.x;
  const double tip = arrow == Arrow::Down ? bottom : top;
  const double base = arrow == Arrow::Down ? bottom - 5 : top + 5;
  const double tail = arrow == Arrow::Down ? top : bottom;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colours::kRed);
  p.drawPolygon(QPolygonF({QPointF(Scale().X(x - 3.5), Scale().Y(base)),
                           QPointF(Scale().X(x + 3.5), Scale().Y(base)),
                           QPointF(Scale().X(x), Scale().Y(tip))}));
  // The shaft is 2 drawing pixels wide; min and max order its corners whichever way the arrow
  // points.
  p.fillRect(QRectF(QPointF(Scale().X(x - 1), Scale().Y(std::min(base, tail))),
                    QPointF(Scale().X(x + 1), Scale().Y(std::max(base, tail)))),
             colours::kRed);
  p.restore();
}

void GraphicHelpCanvas::PaintPins(QPainter& p) const {
  using namespace colours;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The outline scales with the drawing, and the pen takes half of it, so it is at least half a
  // pixel wide.
  const double line = std::max(1.0, Scale().Factor());
  const auto pinShape = [&](int pin, const QColor& fill) {
    p.setPen(QPen(kGray, line / 2));
    p.setBrush(fill);
    // Shrunk by half a pixel so the antialiased outline stays inside the pin's mapped rectangle.
    const QRectF r = QRectF(Scale().Map(PinRect(pin))).adjusted(0.5, 0.5, -0.5, -0.5);
    // Pins numbered 67 and above are drawn square, the rest round.
    if (pin >= 67)
      p.drawRect(r);
    else
      p.drawEllipse(r);
  };
  for (int pin = 0; pin < kPinCount; ++pin) pinShape(pin, kYellow);
  const int first = help_.FirstPin(), second = help_.SecondPin();
  // An end that PinExists rejects is not drawn red, and the green wire appears only when both ends
  // exist.
  for (int pin : {first, second})
    if (GraphicHelp::PinExists(pin)) pinShape(pin, kRed);
  if (GraphicHelp::PinExists(first) && GraphicHelp::PinExists(second)) {
    // The wire is 5 drawing pixels wide with round caps.
    p.setPen(QPen(kGreen, 5 * Scale().Factor(), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(Scale().Map(PinCentre(first)), Scale().Map(PinCentre(second)));
  }
  p.restore();
}

TStruc::TStruc(Workbench& workbench, GuideWindowsSource guide, QWidget* parent)
    : QWidget(parent), workbench_(workbench), guide_(std::move(guide)) {
  setObjectName("TStruc");
  setWindowTitle("图示帮助");

  // AddButton puts the buttons into this row; ShowState later finds them by these object names, so
  // the names in both places must match.
  buttonRow_ = new QWidget(this);
  auto* row = new QHBoxLayout(buttonRow_);
  row->setContentsMargins(4, 4, 4, 2);
  row->setSpacing(4);
  connect(AddButton("sbSelect", "选择实验", 0), &QPushButton::clicked, this,
          &TStruc::sbSelectClick);
  row->addSpacing(8);
  struct Opener {
    const char* name;
    const char* caption;
    int tag;
  };
  // Tags 1 to 3 open the experiment's texts and 4 and 5 its pictures; each tag is also stored as a
  // property on its button.
  for (const Opener& o :
       {Opener{"sbYQ", "实验要求", 1}, {"sbMD", "实验目的", 2}, {"sbSM", "实验说明", 3}})
    connect(AddButton(o.name, o.caption, o.tag), &QPushButton::clicked, this,
            [this, tag = o.tag] { EX_TXTClick(tag); });
  row->addSpacing(8);
  for (const Opener& o : {Opener{"sbDL", "实验电路", 4}, {"sbBX", "时序波形", 5}})
    connect(AddButton(o.name, o.caption, o.tag), &QPushButton::clicked, this,
            [this, tag = o.tag] { EX_JPGClick(tag); });
  row->addSpacing(8);
  connect(AddButton("sbBACK", "<< 连线", 0), &QPushButton::clicked, this, &TStruc::sbBACKClick);
  connect(AddButton("sbFWD", "连线 >>", 0), &QPushButton::clicked, this, &TStruc::sbFWDClick);
  row->addSpacing(8);
  connect(AddButton("sbCB", "<< 操作", 0), &QPushButton::clicked, this, &TStruc::sbCBClick);
  connect(AddButton("sbCF", "操作 >>", 0), &QPushButton::clicked, this, &TStruc::sbCFClick);
  row->addStretch(1);
  // Neither the buttons nor a long step text may keep the middle area from narrowing: what
  // does not fit is cut off at the right.
  buttonRow_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  // The canvas keeps a reference to help_, so every paint shows the model's current state.
  pbHost_ = new GraphicHelpCanvas(help_, this);
  connect(pbHost_, &DiagramCanvas::pictureRequested, this, [this](const std::string& picture) {
    // guide_ is called at each click, so a guide window the main window has replaced is the one
    // used.
    guide_().ShowPicture(this, kSchematicCaption, picture);
  });
  plOper_ = new QLabel(this);
  plOper_->setObjectName("plOper");
  plOper_->setFrameShape(QFrame::Panel);
  plOper_->setFrameShadow(QFrame::Sunken);
  plOper_->setMargin(2);
  plOper_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QPalette palette = plOper_->palette();
  palette.setColor(QPalette::WindowText, colours::kNavy);
  plOper_->setPalette(palette);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(buttonRow_);
  layout->addWidget(pbHost_, 1);
  layout->addWidget(plOper_);
  // Sets the initial button states and status line before the window is first shown.
  ShowState();
}

QPushButton* TStruc::AddButton(const char* name, const QString& caption, int tag) {
  auto* button = new QPushButton(caption, buttonRow_);
  button->setObjectName(name);
  button->setProperty("tag", tag);
  button->setFocusPolicy(Qt::NoFocus);
  buttonRow_->layout()->addWidget(button);
  return button;
}

void TStruc::ShowState() {
  const GraphicHelp::Buttons enabled = help_.Enabled();
  const std::pair<const char*, bool> states[] = {
      {"sbYQ", enabled.requirement}, {"sbMD", enabled.purpose},    {"sbSM", enabled.notes},
      {"sbDL", enabled.circuit},     {"sbBX", enabled.timing},     {"sbCB", enabled.opBack},
      {"sbCF", enabled.opForward},   {"sbBACK", enabled.wireBack}, {"sbFWD", enabled.wireForward},
  };
  // findChild looks each name up among the row's children.
  for (const auto& [name, on] : states) buttonRow_->findChild<QPushButton*>(name)->setEnabled(on);
  // The model's status text is GB2312 and is converted to UTF-8 for Qt.
  plOper_->setText(QString::fromStdString(Gb2312ToUtf8(help_.Status())));
  pbHost_->update();
}

void TStruc::sbSelectClick() {
  ExperimentCatalogue& catalogue = workbench_.experiments;
  // The dialog opens at the catalogue's current experiment, and its optional result goes to the
  // model together with the catalogue.
  const std::optional<int> chosen = guide_().SelectExperiment(this, catalogue.CurrentExp);
  help_.Select(catalogue, chosen);
  ShowState();
}

void TStruc::EX_TXTClick(int tag) { guide_().ShowText(this, TextBlock(tag)); }

void TStruc::EX_JPGClick(int tag) {
  const TExperiment* experiment = workbench_.experiments.Current();
  // Without a current experiment no picture can be shown, so nothing opens.
  if (!experiment) return;
  // Tag 4 opens the circuit schematic; any other tag opens the timing picture.
  if (tag == 4)
    guide_().ShowPicture(this, kSchematicCaption, experiment->SchematicPicture);
  else
    guide_().ShowPicture(this, "时序波形图", experiment->TimingPicture);
}

void TStruc::sbCBClick() {
  // Each step button changes the model first, and ShowState then brings the buttons, text and
  // drawing in line with it.
  help_.OpBack();
  ShowState();
}

void TStruc::sbCFClick() {
  help_.OpForward();
  ShowState();
}

void TStruc::sbBACKClick() {
  help_.WireBack();
  ShowState();
}

void TStruc::sbFWDClick() {
  help_.WireForward();
  ShowState();
}

}  // namespace edumac8
