/*
 * The logic analyzer window captures samples from the machine's history and draws channel rows
 * into an off-screen image sized to the window. A vertical bar scrolls the rows, a horizontal bar
 * sets the first sample shown, three tool buttons and Ctrl+wheel zoom, and a context menu exports
 * VCD files. LAView holds scroll, zoom, cursor and drag state; mouse events pass to it, and each
 * handler then redraws, repaints or re-lays out as the change needs. FormResize recomputes sizes,
 * buffers and scroll ranges before redrawing, and a mouse release maps the cursor sample to a
 * history record and emits recordChosen.
 */
#include "gui/la/tla_form.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "core/platform/paths.h"
#include "core/workbench/workbench.h"
#include "gui/la/zoom_icons.h"
#include "gui/ui/code_font.h"
#include "gui/ui/file_names.h"

namespace edumac8 {
namespace {

constexpr int kSpeedButtonSize = 25;
constexpr int kVBarSingleStep = 5;
// Enough sample area for every name width and zoom level.
constexpr int kMinSampleArea = 64;
constexpr int kMinHeight = 120;
const char* const kVcdFilter = "VCD files (*.VCD)|*.VCD";

}  // namespace

TLAForm::TLAForm(Workbench& workbench, DialogsSource dialogs, QWidget* parent)
    : QWidget(parent), workbench_(workbench), dialogs_(std::move(dialogs)) {
  setObjectName("TLAForm");
  setWindowTitle("逻辑分析");
  setFont(CodeFont());
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  const QFontMetrics metrics(font());
  textWidth_ = metrics.horizontalAdvance("EE");
  textHeight_ = metrics.height();
  textAscent_ = metrics.ascent();
  CreateControls();
  // Rows are laid out before the first resize so the scroll range can be computed from them.
  LayOutRows(channels_);
  resize(sizeHint());
}

void TLAForm::CreateControls() {
  vbar_ = new QScrollBar(Qt::Vertical, this);
  vbar_->setObjectName("VBar");
  vbar_->setSingleStep(kVBarSingleStep);
  connect(vbar_, &QScrollBar::valueChanged, this, [this](int position) {  // VBarChange
    // The offset is the negated position: scrolling down moves the rows up.
    view_.VOffset = -position;
    Redraw();
  });
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  hbar_->setObjectName("HBar");
  // The fixed range makes each bar position a ViewStart value directly.
  hbar_->setRange(0, LAView::kMaxViewStart);
  connect(hbar_, &QScrollBar::valueChanged, this, [this](int position) {  // HBarChange
    view_.ViewStart = position;
    Redraw();
  });

  toolBar_ = new QWidget(this);
  toolBar_->setObjectName("ToolBar1");
  toolBar_->setFixedSize(kToolBarWidth, kToolBarHeight);
  const auto button = [this](const char* name, const char* hint, ZoomIcon icon, int x,
                             void (TLAForm::*handler)()) {
    auto* b = new QToolButton(toolBar_);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(ZoomButtonIcon(icon));
    b->setIconSize(QSize(kSpeedButtonSize - 6, kSpeedButtonSize - 6));
    b->setAutoRaise(true);
    // Buttons are centred vertically; x of 3, 28 and 53 sets them one button width apart.
    b->setGeometry(x, (kToolBarHeight - kSpeedButtonSize) / 2, kSpeedButtonSize, kSpeedButtonSize);
    connect(b, &QToolButton::clicked, this, handler);
    return b;
  };
  zoomIn_ = button("SpeedButton14", "Zoom in", ZoomIcon::In, 3, &TLAForm::SpeedButton14Click);
  zoomOut_ = button("SpeedButton15", "Zoom out", ZoomIcon::Out, 28, &TLAForm::SpeedButton15Click);
  zoomAll_ = button("SpeedButton16", "Zoom All", ZoomIcon::All, 53, &TLAForm::SpeedButton16Click);

  menu_ = new QMenu(this);
  menu_->setObjectName("PopupMenu");
  exportVcd_ = menu_->addAction("导出 VCD 文件…", this, [this] { ExportVcd(VcdForm::Vectors); });
  exportVcd_->setObjectName("ExportVcd");
  exportVcdBits_ =
      menu_->addAction("导出 VCD 文件(逐位)…", this, [this] { ExportVcd(VcdForm::Bits); });
  exportVcdBits_->setObjectName("ExportVcdBits");
  UpdateMenu();

  const int vbarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The minimum width fits the widest name column, an 8 pixel gap, kMinSampleArea, the scroll bar
  // and one pixel.
  setMinimumSize(LAView::kMaxNameWidth + 8 + kMinSampleArea + vbarWidth + 1, kMinHeight);
}

// Numbers follow the button names, 14 to 16; any other gives nullptr.
QToolButton* TLAForm::SpeedButton(int number) const {
  switch (number) {
    case 14:
      return zoomIn_;
    case 15:
      return zoomOut_;
    case 16:
      return zoomAll_;
    default:
      return nullptr;
  }
}

void TLAForm::Redraw() {
  // Clears drawingValid_ before asking for a paint; callers that only move the zoom box call
  // update() alone and keep it.
  drawingValid_ = false;
  update();
}

void TLAForm::BuildLAChannels() {
  const int count = samples_.Capture(workbench_.machine, workbench_.control.Simulation());
  // An empty history leaves no sample to stand on: the cursor stays at the first.
  view_.CursorSample = std::max(count - 1, 0);
  m01Click();
  samples_.CopyToDisplay();
  UpdateMenu();
  Redraw();
}

void TLAForm::ResetLAView() {
  view_.ResetView();
  hbar_->setValue(0);
  Redraw();
}

void TLAForm::m01Click() {
  // HBar goes along, or the next scroll would jump back to where it was left.
  if (view_.Follow()) hbar_->setValue(view_.ViewStart);
  Redraw();
}

void TLAForm::UpdateMenu() {
  // Both exports are enabled only when there is at least one sample.
  const bool any = samples_.LASampleCount() > 0;
  exportVcd_->setEnabled(any);
  exportVcdBits_->setEnabled(any);
}

void TLAForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TLAForm::FormResize() {
  const int vbarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int hbarHeight = vbarWidth;
  const int w = width(), h = height();
  toolBar_->move(0, h - kToolBarHeight);
  // The drawing area is the window less the vertical bar and the tool bar, minus one pixel each
  // way, never below 1 by 1.
  const QSize bitmap(std::max(w - vbarWidth - 1, 1), std::max(h - kToolBarHeight - 1, 1));
  // Buffers are reallocated only when the drawing size changes.
  if (drawing_.size() != bitmap) {
    drawing_ = QImage(bitmap, QImage::Format_RGB32);
    cells_.SizeFor(bitmap.width());
    // A bus row turns at most three times per cell, a bit line twice.
    const int points = 3 * (bitmap.width() + 2) + 2;
    upper_.resize(points);
    lower_.resize(points);
  }
  view_.Resize(bitmap.width(), bitmap.height());
  vbar_->setGeometry(w - vbarWidth, 0, vbarWidth, bitmap.height());
  UpdateVBarRange();
  hbar_->setGeometry(kToolBarWidth, h - kToolBarHeight, std::max(w - kToolBarWidth - vbarWidth, 0),
                     hbarHeight);
  // The page step is the share of all kSamplesPerChannel that fits in the sample area at this
  // PixelScale, scaled to the bar's width, rounded and at least 1.
  const double page = double(view_.SampleAreaWidth()) * hbar_->width() /
                      (LASamples::kSamplesPerChannel * view_.PixelScale);
  hbar_->setPageStep(std::max(1, static_cast<int>(std::lround(page))));
  // shape1_ is the strip below the bar, 15 pixels in from each end of it and 3 pixels under it.
  shape1_ = QRect(hbar_->x() + 15, hbar_->y() + hbarHeight + 3, std::max(hbar_->width() - 30, 1),
                  std::max(kToolBarHeight - hbarHeight - 6, 1));
  if (overview_.size() != shape1_.size()) overview_ = QImage(shape1_.size(), QImage::Format_RGB32);
  Redraw();
}

void TLAForm::UpdateVBarRange() {
  // Room to scroll down to the last row, however many rows are expanded.
  const int rowsHeight = LayOutRows(channels_);
  // Rows 500 pixels high with a visible bottom of 300 allow scrolling to 200; rows that fit allow
  // none.
  vbar_->setRange(0, std::max(0, rowsHeight - view_.VisibleBottom()));
  vbar_->setPageStep(std::max(1, view_.Rows * 10));
}

void TLAForm::SpeedButton14Click() {
  // Sizes are recomputed only when the zoom actually changed.
  if (view_.ZoomIn()) FormResize();
}

void TLAForm::SpeedButton15Click() {
  if (view_.ZoomOut()) FormResize();
}

void TLAForm::SpeedButton16Click() {
  view_.ZoomAll();
  // ZoomAll moves ViewStart, so the bar is set to match.
  hbar_->setValue(view_.ViewStart);
  FormResize();
}

void TLAForm::mousePressEvent(QMouseEvent* event) {
  // Only a plain left press, with no other button or modifier held, reaches the view.
  if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton ||
      event->modifiers() != Qt::NoModifier)
    return;
  const QPoint at = event->position().toPoint();
  // Only a zoom box needs a paint at once; other drags redraw when the mouse moves.
  if (view_.Press(at.x(), at.y()) == LAView::Drag::ZoomBox) update();
}

void TLAForm::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  setCursor(view_.OnNameBorder(at.x(), at.y()) ? Qt::SplitHCursor : Qt::ArrowCursor);
  if (view_.InNameColumn(at.x(), at.y())) {
    // Waits for a step in progress to finish.
    { RunGuard wait(workbench_.control); }
    Redraw();
  }
  const bool left = event->buttons().testFlag(Qt::LeftButton);
  // The drag is read before Move, so the switch acts on the drag that was in progress.
  const LAView::Drag drag = view_.Dragging();
  view_.Move(at.x(), at.y(), left);
  if (!left) return;
  switch (drag) {
    case LAView::Drag::Names:
      // Moving the name border changes the sample area's width, so the whole layout is redone.
      FormResize();
      break;
    case LAView::Drag::Cursor:
      Redraw();
      break;
    case LAView::Drag::ZoomBox:
      update();
      break;  // only the box on top moves
    case LAView::Drag::None:
      break;
  }
}

void TLAForm::mouseReleaseEvent(QMouseEvent* /*event*/) {
  // Read before Release, so the kind of drag that just ended is known.
  const LAView::Drag ended = view_.Dragging();
  view_.Release();
  if (ended == LAView::Drag::ZoomBox) {
    hbar_->setValue(view_.ViewStart);
    FormResize();
  } else if (ended != LAView::Drag::None) {
    Redraw();
  }
  // Runs on every release, even one that ended no drag.
  ChooseCursorRecord();
}

void TLAForm::ChooseCursorRecord() {
  // The worker steps the machine during a run; this waits for the step in progress.
  RunGuard guard(workbench_.control);
  // No record for the cursor sample means no signal.
  const std::optional<int> record = RecordAtCursor(view_.CursorSample, samples_.LASampleCount(),
                                                   workbench_.machine.history.Count());
  if (record) emit recordChosen(*record);
}

void TLAForm::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
  // Uses the last mouse position the view recorded.
  if (const std::optional<int> k = view_.ChannelAt(channels_, view_.LastX(), view_.LastY()))
    ToggleChannel(*k);
}

void TLAForm::ToggleChannel(int k) {
  // Showing a channel as a bus or as bits changes the rows' height, so the scroll range is
  // recomputed.
  ToggleShowAsBus(channels_[k]);
  UpdateVBarRange();
  Redraw();
}

void TLAForm::wheelEvent(QWheelEvent* event) {
  // Ctrl+wheel zooms: up zooms in, down zooms out, no vertical delta does nothing; the event is
  // accepted either way.
  if (event->modifiers() & Qt::ControlModifier) {
    const int delta = event->angleDelta().y();
    if (delta > 0)
      SpeedButton14Click();
    else if (delta < 0)
      SpeedButton15Click();
    event->accept();
    return;
  }
  // A plain wheel is handed to the vertical bar, which scrolls the rows.
  QApplication::sendEvent(vbar_, event);
}

void TLAForm::contextMenuEvent(QContextMenuEvent* event) {
  UpdateMenu();
  menu_->exec(event->globalPos());
}

void TLAForm::ExportVcd(VcdForm form) {
  if (samples_.LASampleCount() == 0) return;
  const std::string& source = workbench_.source.Path();
  // The proposed name is the source path with a .VCD extension, or EDUMAC8.VCD without a source.
  const QString proposed =
      QString::fromStdString(source.empty() ? "EDUMAC8.VCD" : DerivedPath(source, ".VCD"));
  const QString title = form == VcdForm::Bits ? "导出 VCD 文件(逐位)" : "导出 VCD 文件";
  QString path = dialogs_().SaveFileName(this, title, kVcdFilter, proposed);
  if (path.isEmpty()) return;
  // .VCD is added only when the chosen name has no extension; any other extension is kept.
  if (Extension(path.toStdString()).empty()) path += ".VCD";
  if (const auto error = WriteVcdFile(path.toStdString(), samples_, form))
    dialogs_().Error(this, ErrorMessage(*error));
}

}  // namespace edumac8
