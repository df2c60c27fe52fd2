/*
 * Maps drawing coordinates to widget pixels with one factor and a centring offset. Map rounds each
 * edge separately, so edges shared in the drawing stay shared on the page.
 */
#include "gui/diagram/drawing_scale.h"

#include <algorithm>
#include <cmath>

namespace edumac8 {

DrawingScale::DrawingScale(QSize page, QSize drawing) {
  factor_ =
      std::min(double(page.width()) / drawing.width(), double(page.height()) / drawing.height());
  // An empty page gives factor 0, so 1 is used instead.
  if (factor_ <= 0) factor_ = 1;
  // Example: a 1200×800 page and a 550×400 drawing give factor min(2.18, 2) = 2 and origin (50,
  // 0).
  origin_ = QPoint(int(std::floor((page.width() - drawing.width() * factor_) / 2)),
                   int(std::floor((page.height() - drawing.height() * factor_) / 2)));
}

int DrawingScale::X(double x) const { return origin_.x() + int(std::lround(x * factor_)); }
int DrawingScale::Y(double y) const { return origin_.y() + int(std::lround(y * factor_)); }

QRect DrawingScale::Map(const DrawRect& r) const {
  const int left = X(r.left), top = Y(r.top);
  // Edges at 10 and 15 at factor 1.5 map to 15 and lround(22.5) = 23, a width of 8; a neighbour
  // whose edge is at 15 also starts at 23.
  return QRect(left, top, X(r.right()) - left, Y(r.bottom()) - top);
}

int DrawingScale::Length(double length) const {
  return std::max(1, int(std::lround(length * factor_)));
}

}  // namespace edumac8
