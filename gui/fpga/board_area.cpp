/*
 * Keeps two images of the widget's size: a clean background (imgB_) and the shown picture (imgM_),
 * which is the only thing painted. A preview is drawn onto a fresh copy of imgB_, so the previous
 * one vanishes. Layers are made hidden as needed, shown together by ShowLayers and deleted with
 * their children.
 */
#include "gui/fpga/board_area.h"

#include <QPainter>
#include <QResizeEvent>

#include "gui/fpga/board_images.h"
#include "gui/fpga/component_picture.h"

namespace edumac8 {

BoardArea::BoardArea(QWidget* parent) : QWidget(parent) {
  setObjectName("imgM");
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(1920, 1080);
  ClearBackground();
}

void BoardArea::ClearBackground() {
  // expandedTo keeps the image at least 1x1, so a zero-sized widget still gets an image to fill
  // and paint from.
  imgB_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  imgB_.fill(kSilver);
  QPainter p(&imgB_);
  p.setPen(QColor(0x80, 0x80, 0x00));
  p.drawRect(imgB_.rect().adjusted(0, 0, -1, -1));
  imgM_ = imgB_;
  update();
}

void BoardArea::ShowPreview(int kind, int x, int y) {
  imgM_ = imgB_;
  QPainter p(&imgM_);
  DrawPreview(p, kind, x, y);
  update();
}

void BoardArea::ErasePreview() {
  imgM_ = imgB_;
  update();
}

QWidget* BoardArea::ParentForNewComponent() {
  // A component has two controls, so a layer is full at 2 * 64 = 128 children.
  if (layers_.empty() || layers_.back()->children().size() >= 2 * kComponentsPerLayer) {
    auto* layer = new QWidget(this);
    // Moves over an empty place reach the area beneath, as presses do.
    layer->setMouseTracking(true);
    layer->setGeometry(rect());
    layer->hide();
    layers_.push_back(layer);
  }
  return layers_.back();
}

void BoardArea::ShowLayers() {
  for (QWidget* layer : layers_)
    if (layer->isHidden()) layer->show();
}

void BoardArea::DeleteComponentControls() {
  for (QWidget* layer : layers_) delete layer;
  layers_.clear();
}

void BoardArea::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Only the damaged rectangle is copied from imgM_.
  p.drawImage(event->rect(), imgM_, event->rect());
}

void BoardArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (QWidget* layer : layers_) layer->setGeometry(rect());
  ClearBackground();
}

}  // namespace edumac8
