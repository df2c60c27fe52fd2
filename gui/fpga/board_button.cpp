/*
 * Draws a bevelled button with an optional centred picture and centred text. Each change to its
 * look (picture, flat, hover, first show) goes through Repaint. Repaint marks the button's
 * rectangle dirty on the parent, in the parent's coordinates.
 */
#include "gui/fpga/board_button.h"

#include <QEvent>
#include <QPainter>

namespace edumac8 {
namespace {

// Light top and left edges with dark bottom and right edges look raised; swapping the two colours
// makes the rectangle look pressed.
void Bevel(QPainter& p, const QRect& r, bool sunken) {
  const QColor light = Qt::white, shadow(0x80, 0x80, 0x80);
  p.setPen(sunken ? shadow : light);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(sunken ? light : shadow);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

BoardButton::BoardButton(QWidget* parent, bool flat) : QAbstractButton(parent), flat_(flat) {
  setFocusPolicy(Qt::NoFocus);
}

void BoardButton::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  Repaint(rect());
}

void BoardButton::SetFlat(bool flat) {
  flat_ = flat;
  Repaint(rect());
}

// pos() is in parent coordinates, so translating the region by it maps the button's own rectangle
// onto its place in the parent; a button without a parent updates itself.
void BoardButton::Repaint(const QRegion& region) {
  if (QWidget* parent = parentWidget())
    parent->update(region.translated(pos()));
  else
    update(region);
}

bool BoardButton::event(QEvent* event) {
  // Showing a widget asks for its first paint of the whole widget this way.
  if (event->type() == QEvent::UpdateLater) {
    Repaint(rect());
    return true;
  }
  return QAbstractButton::event(event);
}

QSize BoardButton::sizeHint() const {
  const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text()) + QSize(8, 4);
  // Text of 40x14 gives 48x18; with a 20x20 picture, expandedTo gives 48x20 and the margin makes
  // it 52x24.
  return picture_.isNull() ? text : picture_.size().expandedTo(text) + QSize(4, 4);
}

void BoardButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A checked button is drawn pressed, like one held down.
  const bool sunken = isDown() || isChecked();
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  if (!flat_) {
    p.fillRect(rect(), sunken ? QColor(0xB0, 0xB0, 0xB0) : QColor(0xC8, 0xC8, 0xC8));
    Bevel(p, frame, sunken);
  } else if (sunken || (hovered_ && isEnabled())) {
    Bevel(p, frame, sunken);
  }
  if (!picture_.isNull())
    p.drawImage((width() - picture_.width()) / 2, (height() - picture_.height()) / 2, picture_);
  if (!text().isEmpty()) {
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText)
                         : palette().color(QPalette::Disabled, QPalette::ButtonText));
    p.drawText(rect(), Qt::AlignCenter, text());
  }
}

void BoardButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  Repaint(rect());
  QAbstractButton::enterEvent(event);
}

void BoardButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  Repaint(rect());
  QAbstractButton::leaveEvent(event);
}

}  // namespace edumac8
