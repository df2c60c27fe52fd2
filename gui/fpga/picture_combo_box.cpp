/*
 * A combo box whose items carry a picture and a focus text colour in item-data roles.
 * PaintPictureItem paints both the drop-down rows, through the delegate, and the closed box's
 * field. That keeps the two looking alike.
 */
#include "gui/fpga/picture_combo_box.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "gui/fpga/board_images.h"

namespace edumac8 {
namespace {

// A role past Qt::UserRole, so the focus colour never collides with the display or decoration
// data.
constexpr int kFocusColourRole = Qt::UserRole + 1;
constexpr int kItemHeight = 24;

class PictureItemDelegate : public QAbstractItemDelegate {
 public:
  using QAbstractItemDelegate::QAbstractItemDelegate;

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Selected or focused rows take the item's focus colour; all other rows are black.
    const bool focused = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    PaintPictureItem(*p, option.rect, index.data(Qt::DecorationRole).value<QImage>(),
                     index.data(Qt::DisplayRole).toString(),
                     focused ? index.data(kFocusColourRole).value<QColor>() : QColor(Qt::black));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
    const int text = option.fontMetrics.horizontalAdvance(index.data().toString());
    // Margin 2, picture, gap 6, text and margin 4: a 20-pixel picture with 50-pixel text is 82
    // wide and max(24, 24) = 24 high.
    return {2 + picture.width() + 6 + text + 4, std::max(kItemHeight, picture.height() + 4)};
  }
};

}  // namespace

void PaintPictureItem(QPainter& p, const QRect& r, const QImage& picture, const QString& text,
                      QColor textColour) {
  p.fillRect(r, kSilver);
  // The picture is centred vertically; the text starts 6 pixels after it.
  p.drawImage(r.left() + 2, r.top() + (r.height() - picture.height()) / 2, picture);
  p.setPen(textColour);
  const QRect textRect = r.adjusted(2 + picture.width() + 6, 0, 0, 0);
  p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
}

PictureComboBox::PictureComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new PictureItemDelegate(this));
}

void PictureComboBox::AddPictureItem(const QString& text, const QImage& picture,
                                     QColor focusColour) {
  addItem(text);
  // count() - 1 is the index of the item just added.
  setItemData(count() - 1, picture, Qt::DecorationRole);
  setItemData(count() - 1, focusColour, kFocusColourRole);
}

QImage PictureComboBox::ItemPicture(int index) const {
  return itemData(index, Qt::DecorationRole).value<QImage>();
}

QColor PictureComboBox::ItemFocusColour(int index) const {
  return itemData(index, kFocusColourRole).value<QColor>();
}

void PictureComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // With text and icon cleared, the style draws only the frame and arrow; PaintPictureItem then
  // fills the edit field.
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // With no current item only the empty box is drawn.
  if (currentIndex() < 0) return;
  PaintPictureItem(painter, field, ItemPicture(currentIndex()), currentText(),
                   hasFocus() ? ItemFocusColour(currentIndex()) : QColor(Qt::black));
}

}  // namespace edumac8
