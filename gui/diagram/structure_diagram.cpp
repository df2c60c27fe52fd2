/*
 * TFlow is the structure diagram that follows the machine. Decoding a micro-word feeds the
 * animation, which colours bus segments and block frames, and refreshes the block hints; Timer1
 * then ticks the animation until it reports it is done. RefreshDiagram reads block captions and
 * lamp states from the machine state. Each change goes through Animate or a diff against readout_,
 * so only the segments, frames, captions and lamps that changed are repainted.
 */
#include "gui/diagram/structure_diagram.h"

#include <QPaintEvent>
#include <QPainter>

#include "core/workbench/workbench.h"
#include "gui/diagram/diagram_colours.h"

namespace edumac8 {
namespace {

using colours::Of;

// The paint order of the bus layers: each later colour is painted over the earlier ones.
constexpr SegmentColour kLayers[] = {SegmentColour::Teal, SegmentColour::Aqua,
                                     SegmentColour::Fuchsia, SegmentColour::Lime};

}  // namespace

TFlow::TFlow(Workbench& workbench, GuideWindowsSource guide, QWidget* parent)
    : DiagramCanvas(Drawing::Flow, parent), workbench_(workbench), guide_(std::move(guide)) {
  setObjectName("TFlow");
  setWindowTitle("结构图");
  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  // One tick per animation step at the animation's own interval; RestartTimer keeps the timer
  // running only while the animation runs.
  timer1_->setInterval(FlowAnimation::kTickMilliseconds);
  connect(timer1_, &QTimer::timeout, this, &TFlow::Timer1Timer);
  for (int i = 0; i < kLampCount; ++i) {
    // Two lamps share each label entry: lamp i takes name i % 2 of label i / 2, e.g. lamp 5 is
    // name 1 of label 2.
    lampNames_[i].setText(QString::fromLatin1(LampLabels()[i / 2].names[i % 2]));
    lampNames_[i].setTextFormat(Qt::PlainText);
  }
  // Captions start from StartupCaptions and are kept in readout_, so RefreshDiagram can compare
  // against them.
  readout_.captions = StartupCaptions();
  for (const BlockSpec& b : Blocks()) {
    Block(b.id)->setText(QString::fromStdString(readout_.captions[Index(b.id)]));
    Block(b.id)->setToolTip(QString::fromStdString(hints_[Index(b.id)]));
  }
  pbALU()->setToolTip(QString::fromStdString(hints_[Index(BlockId::ALU)]));
  connect(this, &DiagramCanvas::pictureRequested, this, [this](const std::string& picture) {
    guide_().ShowPicture(this, kSchematicCaption, picture);
  });
}

void TFlow::DecodeTransfer() {
  const Machine& m = workbench_.machine;
  const MachineState& next = m.CurrentRecord.state;
  // Decodes the word at the next record's uPC, masked to kWordMask, with that record's IR and F.
  Decode({m.uM[next[Field::uPC]] & kWordMask, next[Field::IR], next[Field::F]});
}

void TFlow::DecodeCurrentMicroWord() {
  const MachineState& shown = workbench_.machine.state;
  // Decodes the word the shown state holds, not the next record's word.
  Decode({WordOf(shown), shown[Field::IR], shown[Field::F]});
}

void TFlow::Decode(const DecodedWord& decoded) {
  // The decode runs inside Animate, so every segment and frame it recolours is repainted.
  Animate([&] { animation_.Decode(decoded); });
  // The hints explain the word the frames show.
  hints_ = UpdateSignalHints(decoded.word, decoded.IR);
  for (const BlockSpec& b : Blocks())
    Block(b.id)->setToolTip(QString::fromStdString(hints_[Index(b.id)]));
  pbALU()->setToolTip(QString::fromStdString(hints_[Index(BlockId::ALU)]));
  // A decode may start or end the animation, so the timer follows it.
  RestartTimer();
}

void TFlow::RestartTimer() {
  if (animation_.Running())
    timer1_->start();
  else
    timer1_->stop();
}

void TFlow::RefreshDiagram() {
  MachineState& s = workbench_.machine.state;
  // In simulation the remaining step counts are written into the state first, so the readout below
  // includes them.
  if (workbench_.control.Simulation()) WriteRemainingSteps(s, workbench_.machine.StepCountTable);
  const DiagramReadout readout = ReadDiagram(s);
  // Only captions that differ from the last readout are set again.
  for (const BlockSpec& b : Blocks())
    if (readout.captions[Index(b.id)] != readout_.captions[Index(b.id)])
      Block(b.id)->setText(QString::fromStdString(readout.captions[Index(b.id)]));
  QRegion lamps;
  for (int i = 0; i < kLampCount; ++i)
    if (readout.lamps[i] != readout_.lamps[i]) lamps += Scale().Map(LampRect(Lamp(i)));
  // readout_ is replaced before update, so the next paint draws the new lamp states.
  readout_ = readout;
  update(lamps);
}

void TFlow::SetShowWholeBus(bool whole) {
  // The same setting leaves nothing to animate or repaint.
  if (whole == ShowWholeBus()) return;
  Animate([&] { animation_.SetShowWholeBus(whole); });
  RestartTimer();
}

QRect TFlow::LampLabelRect(int lamp) const {
  const QRect circle = Scale().Map(LampRect(Lamp(lamp)));
  const int top = Scale().Y(LampLabels()[lamp / 2].place.y);
  // The label spans four circle widths centred on the lamp, from the label's drawing y down to the
  // circle's top; e.g. a 10-pixel circle gets a 40-pixel-wide label.
  return QRect(circle.center().x() - circle.width() * 2, top, circle.width() * 4,
               circle.top() - top);
}

QRegion TFlow::FrameRegion(BlockId id) const {
  const DrawRect block = BlockRect(id);
  // The ring between the frame's outer rectangle and the block, the only pixels a frame colour
  // covers.
  return QRegion(Scale().Map(FrameOuterRect(block))).subtracted(Scale().Map(block));
}

void TFlow::Timer1Timer() {
  Animate([this] {
    // When Tick returns false the animation has ended, and the timer stops itself.
    if (!animation_.Tick()) timer1_->stop();
  });
}

void TFlow::Animate(const std::function<void()>& change) {
  // Records the colours before the change, to compare with them after it.
  std::array<SegmentColour, kSegmentCount> segments;
  for (int i = 0; i < kSegmentCount; ++i) segments[i] = animation_.Segment(i);
  std::array<FrameColour, kBlockCount> frames;
  for (const BlockSpec& b : Blocks()) frames[Index(b.id)] = animation_.Frame(b.id);
  change();
  // Only what changed is painted again: a tick or a step stays cheap on a large page.
  QRegion changed;
  for (int i = 0; i < kSegmentCount; ++i)
    if (animation_.Segment(i) != segments[i]) changed += Scale().Map(SegmentRect(Segments()[i]));
  for (const BlockSpec& b : Blocks())
    if (animation_.Frame(b.id) != frames[Index(b.id)]) changed += FrameRegion(b.id);
  update(changed);
}

void TFlow::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // The gray fill is also the idle frame colour, so Gray frames need no painting.
  PaintArea(p, colours::kGray);
  // Lit buses over idle ones, so that where two meet the lit one shows.
  for (SegmentColour layer : kLayers)
    for (int i = 0; i < kSegmentCount; ++i)
      if (animation_.Segment(i) == layer)
        p.fillRect(Scale().Map(SegmentRect(Segments()[i])), Of(layer));
  // Frames over the buses' ends; an idle frame is the background itself, so idle buses
  // reach their blocks.
  for (const BlockSpec& b : Blocks())
    if (HasFrame(b.id) && animation_.Frame(b.id) != FrameColour::Gray)
      FillBand(p, BlockRect(b.id), 2, Of(animation_.Frame(b.id)));
  // Lamps and labels are drawn only inside the region being repainted, so a lamp-only update skips
  // the rest.
  PaintLamps(p, event->region());
}

void TFlow::PaintLamps(QPainter& p, const QRegion& region) const {
  p.setFont(DrawingFont());
  p.setPen(colours::kBlack);
  for (int i = 0; i < kLampCount; ++i) {
    const QRect label = LampLabelRect(i);
    if (region.intersects(label)) {
      const QStaticText& name = lampNames_[i];
      const QSizeF size = name.size();
      // Centred horizontally on the label and set on its bottom edge, just above the lamp.
      p.drawStaticText(
          QPointF(label.center().x() + 0.5 - size.width() / 2, label.bottom() + 1 - size.height()),
          name);
    }
    const QRect lamp = Scale().Map(LampRect(Lamp(i)));
    // Lamp images come from the cache, so a repaint only copies pixmaps.
    if (region.intersects(lamp))
      p.drawPixmap(lamp.topLeft(), LampPixmap(readout_.lamps[i], lamp.size()));
  }
}

// The two looks of a lamp, drawn once for each size: every step repaints some lamps.
const QPixmap& TFlow::LampPixmap(bool on, QSize size) const {
  // One cache slot per look, indexed by on.
  QPixmap& pixmap = lampPixmaps_[on];
  const qreal ratio = devicePixelRatioF();
  // Rebuilt only when the lamp's device-pixel size or the screen's ratio changes; otherwise the
  // cached pixmap is returned.
  if (pixmap.size() != size * ratio || pixmap.devicePixelRatio() != ratio) {
    pixmap = QPixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is half the scale factor but at least one pixel wide; the fill is red when the lamp
    // is on and maroon when off.
    p.setPen(QPen(colours::kBlack, std::max(1.0, Scale().Factor() / 2)));
    p.setBrush(on ? colours::kRed : colours::kMaroon);
    p.drawEllipse(QRectF(QPointF(), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5));
  }
  return pixmap;
}

}  // namespace edumac8
