/*
 * Turns a component record into its picture from the shared BoardImages. An LED is a copy of one
 * lamp image. Displays and buttons are composed on a silver image the size that PictureRect gives.
 * DrawPreview sketches the same kinds in red outline during placing. PaletteImage shrinks a sample
 * picture to fit a palette button.
 */
#include "gui/fpga/component_picture.h"

#include <QPainter>

#include "core/fpga/component_geometry.h"
#include "gui/fpga/board_images.h"

namespace edumac8 {
namespace {

QImage Silver(const BoardRect& r) {
  QImage image(r.width, r.height, QImage::Format_ARGB32_Premultiplied);
  image.fill(kSilver);
  return image;
}

void DrawTwoDigits(QPainter& p, std::uint32_t value, int y) {
  const BoardImages& im = BoardImages::Get();
  // The high nibble goes to the left digit: 0x5A shows 5 at x 8 and A at x 32.
  p.drawImage(8, y, im.digits[(value >> 4) & 15]);
  p.drawImage(32, y, im.digits[value & 15]);
}

void DrawSelectionMark(QImage& image) {
  QPainter p(&image);
  p.fillRect(QRect(1, 1, 10, 10), kSilver);
  p.setPen(Qt::blue);
  p.drawRect(QRect(1, 1, 9, 9));
  p.drawLine(1, 1, 10, 10);
  p.drawLine(10, 1, 1, 10);
}

}  // namespace

int LampIndex(const CList& c) {
  // Bit Bit of Value picks lit or dark: with Colour 2 and Bit 1, Value 0x5A gives lamp 2, and 0x58
  // gives lamp 6.
  if (c.Colour > 3 || c.Bit < 0 || c.Bit > 7) return 8;
  return (c.Value >> c.Bit) & 1 ? c.Colour : c.Colour + 4;
}

QImage ComponentPicture(const CList& c, bool selected) {
  const BoardImages& im = BoardImages::Get();
  const int kind = EffectiveKind(c.Kind);
  QImage image;
  if (kind == kLed) {
    // The selection mark is drawn on this copy, not on the shared lamp image.
    image = im.lamps[LampIndex(c)].copy();
  } else if (kind == kPlaceholder) {
    // Returns before the selection mark, so a placeholder's picture is null even when it is
    // selected.
    return {};
  } else {
    image = Silver(PictureRect(kind));
    QPainter p(&image);
    switch (kind) {
      case kTwoDigits:
        DrawTwoDigits(p, c.Value, 2);
        break;
      case kTwoDigitsWithLeds:
        DrawTwoDigits(p, c.Value, 1);
        for (int i = 0; i < 8; ++i)
          p.drawImage(53 - 7 * i, 35, (c.Value >> i) & 1 ? im.smallLampLit : im.smallLampDark);
        break;
      case kSegmentDigit:
        // The dark digit first: drawn after a lit segment it would cover it.
        p.drawImage(16, 2, im.segments[0]);
        for (int i = 0; i < 8; ++i)
          if ((c.Value >> i) & 1) p.drawImage(16, 2, im.segments[i + 1]);
        break;
      case kEightDigits:
        for (int i = 0; i < 8; ++i)
          p.drawImage(4 + 24 * i, 2, im.digits[(c.Value >> (28 - 4 * i)) & 15]);
        break;
      case kButton:
        // The picture of its key kind, as the bottom row's keys show it (raised for a level
        // key).
        p.drawImage(4, 4, KeyPicture(c.Colour, false));
        break;
    }
  }
  if (selected) DrawSelectionMark(image);
  return image;
}

const QImage& KeyPicture(int keyType, bool down) {
  const BoardImages& im = BoardImages::Get();
  const int kind = EffectiveKeyKind(keyType);
  // Only the level key uses down; every other kind shows picture kind + 1 whatever its state.
  return im.keys[kind == kLevelKey ? (down ? 1 : 0) : kind + 1];
}

void DrawPreview(QPainter& p, int kind, int x, int y) {
  const BoardRect r = PreviewRect(kind, x, y);
  // save and restore return the caller's pen and brush unchanged.
  p.save();
  p.setPen(QPen(Qt::red, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.x, r.y, r.width - 1, r.height - 1);
  p.setPen(QPen(Qt::red, 1));
  // A sketch of the component: a lamp, digits in outline, or the row of eight.
  const auto digit = [&](int left, int top, int w, int h) {
    p.drawRect(left, top, w, h);
    p.drawLine(left, top + h / 2, left + w, top + h / 2);
  };
  switch (kind) {
    case kLed:
      p.drawEllipse(x + 21, y + 2, 20, 20);
      p.drawRect(x + 1, y + 25, 61, 17);
      break;
    case kTwoDigits:
    case kTwoDigitsWithLeds:
      digit(x + 9, y + 3, 22, 31);
      digit(x + 33, y + 3, 22, 31);
      if (kind == kTwoDigitsWithLeds)
        for (int i = 0; i < 8; ++i) p.drawRect(x + 54 - 7 * i, y + 37, 5, 5);
      break;
    case kSegmentDigit:
      digit(x + 18, y + 4, 28, 40);
      break;
    case kEightDigits:
      for (int i = 0; i < 8; ++i) digit(x + 5 + 24 * i, y + 3, 22, 31);
      break;
    default:
      p.drawRect(x + 16, y + 2, 31, 31);
  }
  p.restore();
}

QImage PaletteImage(int kind) {
  // Digit pictures 1 to 8, each scaled down to 10x15.
  if (kind == kEightDigits) {
    // Eight digits in two rows of four: the whole display would be too small to read.
    QImage image(42, 34, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < 8; ++i)
      p.drawImage(QRect(1 + 10 * (i % 4), 1 + 17 * (i / 4), 10, 15),
                  BoardImages::Get().digits[i + 1]);
    return image;
  }
  // With Value 0x5A and Bit 1 an LED's bit is set, so its palette lamp shows lit.
  CList sample = CreateNewRec(0, 0, kind);
  sample.Value = 0x5A;
  sample.Bit = 1;
  const QImage picture = ComponentPicture(sample, false);
  // The displays' pictures, trimmed of their silver margins, fit the palette button.
  return kind == kLed ? picture
                      : picture.copy(6, 0, 52, 45)
                            .scaled(42, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace edumac8
