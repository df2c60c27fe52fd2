/*
 * Builds the part both datapath drawings share. The constructor creates one button per block plus
 * the ALU symbol. Every resize recomputes the scale, places the buttons on their mapped rectangles
 * and picks the largest font that fits all visible captions. Subclasses paint through PaintArea
 * and FillBand, which read the scale set by the last layout. Clicks become pictureRequested with
 * the block's picture name, and the context menu copies a double-resolution snapshot of the page
 * to the clipboard.
 */
#include "gui/diagram/diagram_canvas.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "gui/diagram/diagram_colours.h"

namespace edumac8 {
namespace {

// Tooltip time in milliseconds, the unit Qt's setToolTipDuration takes, shared by every block and
// the ALU symbol.
constexpr int kHintDuration = 18888;

// The widest text a block's face must hold: its caption with the widest digits.
QString CaptionTemplate(BlockId id, DiagramCanvas::Drawing drawing) {
  const QString name = QString::fromLatin1(BlockOf(id).name);
  // In the help drawing faces show names only, and the ALU face never carries a value, so the bare
  // name is the widest text.
  if (drawing == DiagramCanvas::Drawing::Help || id == BlockId::ALU) return name;
  if (id == BlockId::uM) return "uM: DD DD DD";
  return name + ":DD";
}

}  // namespace

DiagramCanvas::DiagramCanvas(Drawing drawing, QWidget* parent)
    : QWidget(parent), drawing_(drawing) {
  // Every paint covers the whole page: nothing to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The ALU symbol stands in for the ALU block button, which is hidden below; unlike a block
  // button, its click emits without checking for an empty picture.
  alu_ = new AluSymbol(this);
  alu_->setToolTipDuration(kHintDuration);
  connect(alu_, &AluSymbol::clicked, this,
          [this] { emit pictureRequested(BlockOf(BlockId::ALU).picture); });
  for (const BlockSpec& b : Blocks()) {
    // In the help drawing every block is flat; on the structure diagram bus blocks stay down and
    // all others are raised.
    BlockButton::Look look = BlockButton::Look::Raised;
    if (drawing == Drawing::Help)
      look = BlockButton::Look::Flat;
    else if (IsBusBlock(b.id))
      look = BlockButton::Look::StaysDown;
    auto* button = new BlockButton(b.id, look, this);
    button->setText(QString::fromLatin1(b.name));
    button->setToolTipDuration(kHintDuration);
    blocks_[Index(b.id)] = button;
    connect(button, &QAbstractButton::clicked, this, [this, id = b.id] {
      const std::string picture = BlockOf(id).picture;
      // A block without a picture ignores clicks.
      if (!picture.empty()) emit pictureRequested(picture);
    });
  }
  Block(BlockId::ALU)->hide();
  alu_->SetCaption(QString::fromLatin1(BlockOf(BlockId::ALU).name));
  // The help drawing has no faces for uM and the three buses; FitFont skips hidden blocks, so
  // their captions do not shrink the font.
  if (drawing == Drawing::Help)
    for (BlockId id : {BlockId::uM, BlockId::DBUS, BlockId::ABUS, BlockId::IBUS}) Block(id)->hide();
}

QSize DiagramCanvas::DrawingSize() const {
  return drawing_ == Drawing::Flow ? QSize(kFlowWidth, kFlowHeight)
                                   : QSize(kHelpWidth, kHelpHeight);
}

DrawRect DiagramCanvas::BlockRect(BlockId id) const {
  const BlockSpec& b = BlockOf(id);
  if (drawing_ == Drawing::Flow) return b.flow;
  // The help drawing places a block elsewhere but keeps its structure-diagram size.
  return {b.help.x, b.help.y, b.flow.width, b.flow.height};
}

void DiagramCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutBlocks();
}

void DiagramCanvas::LayoutBlocks() {
  // The scale must come first, because the geometries and FitFont below all read scale_.
  scale_ = DrawingScale(size(), DrawingSize());
  for (const BlockSpec& b : Blocks()) Block(b.id)->setGeometry(scale_.Map(BlockRect(b.id)));
  const DrawRect alu = BlockRect(BlockId::ALU);
  // The ALU symbol keeps its own drawing size, anchored at the ALU block's top-left corner.
  alu_->setGeometry(scale_.Map(DrawRect{alu.left, alu.top, AluSymbol::kWidth, AluSymbol::kHeight}));
  alu_->SetFactor(scale_.Factor());
  FitFont();
}

// One font for every face, as large as the block height allows while each caption still
// fits its block.
void DiagramCanvas::FitFont() {
  QFont font = QWidget::font();
  // Starts at 11 drawing pixels scaled, e.g. 16 at factor 1.5, and steps down one pixel at a time
  // until every caption fits with 6 pixels to spare; if none fits, 6 is kept.
  int pixels = std::max(6, int(11 * scale_.Factor()));
  for (; pixels > 6; --pixels) {
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    bool fits = true;
    for (const BlockSpec& b : Blocks()) {
      // The ALU counts although its button is hidden, since the symbol shows the same caption;
      // other hidden blocks are skipped.
      if (Block(b.id)->isHidden() && b.id != BlockId::ALU) continue;
      const QRect face = scale_.Map(BlockRect(b.id));
      fits = fits && metrics.horizontalAdvance(CaptionTemplate(b.id, drawing_)) <= face.width() - 6;
    }
    if (fits) break;
  }
  font.setPixelSize(pixels);
  font_ = font;
  for (BlockButton* block : blocks_) block->setFont(font);
  alu_->setFont(font);
}

void DiagramCanvas::PaintArea(QPainter& p, const QColor& fill) const {
  const QSize drawing = DrawingSize();
  // The outline sits 3 drawing pixels inside the drawing's edges and is one drawing pixel thick,
  // but never thinner than one screen pixel.
  const QRect outer = scale_.Map(DrawRect{3, 3, drawing.width() - 6, drawing.height() - 6});
  const int line = scale_.Length(1);
  const QRect inner = outer.adjusted(line, line, -line, -line);
  // Each pixel once: a full repaint of a large page is mostly this.
  for (const QRect& r : QRegion(rect()).subtracted(outer)) p.fillRect(r, colours::kPage);
  for (const QRect& r : QRegion(outer).subtracted(inner)) p.fillRect(r, colours::kBlack);
  p.fillRect(inner, fill);
}

void DiagramCanvas::FillBand(QPainter& p, const DrawRect& inner, int thickness,
                             const QColor& colour) const {
  const QRect in = scale_.Map(inner);
  const QRect out = scale_.Map(DrawRect{inner.left - thickness, inner.top - thickness,
                                        inner.width + 2 * thickness, inner.height + 2 * thickness});
  // Four strips: top and bottom span the full outer width and the sides only the inner height, so
  // no pixel is filled twice; the +1 steps past QRect's inclusive bottom and right edges.
  p.fillRect(QRect(out.left(), out.top(), out.width(), in.top() - out.top()), colour);
  p.fillRect(QRect(out.left(), in.bottom() + 1, out.width(), out.bottom() - in.bottom()), colour);
  p.fillRect(QRect(out.left(), in.top(), in.left() - out.left(), in.height()), colour);
  p.fillRect(QRect(in.right() + 1, in.top(), out.right() - in.right(), in.height()), colour);
}

QImage DiagramCanvas::Picture() {
  // Uses twice the screen's device pixel ratio, so the copy is sharper than the screen.
  const qreal ratio = 2 * devicePixelRatioF();
  QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  // Filled with the page colour first, so no pixel the render leaves untouched stays transparent.
  image.fill(colours::kPage);
  render(&image);
  return image;
}

void DiagramCanvas::CopyPicture() { QApplication::clipboard()->setImage(Picture()); }

void DiagramCanvas::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction("复制图片", this, &DiagramCanvas::CopyPicture);
  menu.exec(event->globalPos());
}

}  // namespace edumac8
