// The board's speed buttons: a component's picture or name, a key, a palette button. Flat
// buttons show a frame only while the pointer is over them or while they are down.
//
// A button asks its parent to repaint its place rather than repainting itself: the parent
// paints its children there anyway, and a board of thousands of changed pictures then costs
// Qt one request, not one per button with a look at all the siblings above each.
#pragma once

#include <QAbstractButton>
#include <QImage>

namespace edumac8 {

class BoardButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit BoardButton(QWidget* parent = nullptr, bool flat = true);

  void SetPicture(QImage picture);
  const QImage& Picture() const { return picture_; }
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Repaint(const QRegion& region);

  QImage picture_;
  bool flat_ = true;
  bool hovered_ = false;
};

}  // namespace edumac8
