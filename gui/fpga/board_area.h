// The drawing area of the board window (imgM): the board picture, on which the placing
// preview is drawn, with a clean copy (imgB) from which every preview is erased. The
// components' controls lie on it in layers.
//
// Qt repaints a widget only after looking at every sibling stacked above it, so thousands of
// controls side by side made each repaint of a full board quadratic in their number. The
// controls go instead into transparent layers of at most kComponentsPerLayer components,
// stacked in the order the controls were made (a later component above an earlier one), and
// each repaint looks at one layer's siblings and the layers above it.
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

namespace edumac8 {

class BoardArea : public QWidget {
  Q_OBJECT

 public:
  explicit BoardArea(QWidget* parent = nullptr);

  const QImage& imgM() const { return imgM_; }
  const QImage& imgB() const { return imgB_; }

  // Restores the picture from the clean copy, then draws the preview of `kind` at (x, y).
  void ShowPreview(int kind, int x, int y);
  void ErasePreview();
  // The background of a new mode: silver with the olive border.
  void ClearBackground();

  static constexpr int kComponentsPerLayer = 64;
  // The parent of the two controls of a component placed above all the others. A new layer
  // stays hidden until ShowLayers(), so that filling it costs Qt no bookkeeping per control.
  QWidget* ParentForNewComponent();
  void ShowLayers();
  // Deletes every component's controls at once.
  void DeleteComponentControls();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage imgM_;
  QImage imgB_;
  std::vector<QWidget*> layers_;  // bottom to top
};

}  // namespace edumac8
