/*
 * Checks two drawing surfaces behind one interface: one that paints real pixels through a
 * QPainter, and one that keeps a list of the calls made on it. The pixel tests paint on a small
 * white image, finish the painting, and then compare the bounds of the changed pixels, or single
 * pixels, with worked-out values. The recording test makes a few calls and reads them back by
 * kind. An image has to be taken with Done() before it is looked at, which also ends the use of
 * its surface.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/painter_surface.h"
#include "platform/recording_surface.h"

namespace veltrane {
namespace {

// A white image painted through a PainterSurface.
class PaintedImage {
 public:
  // The image is filled before the painter begins on it, because InkBounds takes plain white as
  // untouched. The default arguments make it 200 by 100.
  explicit PaintedImage(QSize size = QSize(200, 100)) : image_(size, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    painter_.begin(&image_);
    surface_ = std::make_unique<PainterSurface>(painter_);
  }
  PainterSurface& Surface() { return *surface_; }
  QImage Done() {
    // The surface was built on painter_, so it goes first, then the painter ends, and then the
    // image is handed out. Surface() must not be called after this, as surface_ is null.
    surface_.reset();
    painter_.end();
    return image_;
  }

 private:
  QImage image_;
  QPainter painter_;
  std::unique_ptr<PainterSurface> surface_;
};

// Unites a one-pixel rectangle for each pixel that differs from the background. The result is a
// null rectangle when nothing differs, and drawing in the background colour does not count as ink.
QRect InkBounds(const QImage& image, QRgb background = qRgb(255, 255, 255)) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// A line from x 10 to x 50 covers 10 to 49, so 40 pixels. Drawn backwards from 50 to 10 it covers
// 50 down to 11, which is why that ink starts at 11 and not at 10.
TEST(PainterSurface, LineLeavesOutItsEndPoint) {
  struct Case {
    const char* name;
    QPoint from, to;
    QRect ink;
  };
  const Case cases[] = {
      {"across", {10, 10}, {50, 10}, QRect(10, 10, 40, 1)},
      {"down", {20, 5}, {20, 25}, QRect(20, 5, 1, 20)},
      {"back-left", {50, 30}, {10, 30}, QRect(11, 30, 40, 1)},
      {"single-step", {5, 5}, {6, 5}, QRect(5, 5, 1, 1)},
  };
  for (const Case& c : cases) {
    PaintedImage painted;
    painted.Surface().MoveTo(c.from.x(), c.from.y());
    painted.Surface().LineTo(c.to.x(), c.to.y());
    EXPECT_EQ(InkBounds(painted.Done()), c.ink) << c.name;
  }
  // Here the start is also the end point that is left out, so no pixel remains.
  PaintedImage nothing;
  nothing.Surface().MoveTo(7, 7);
  nothing.Surface().LineTo(7, 7);
  EXPECT_TRUE(InkBounds(nothing.Done()).isNull());
}

TEST(PainterSurface, TextStandsWithItsTopLeftAtThePointInItsColour) {
  PaintedImage painted(QSize(300, 80));
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(20);
  painted.Surface().SelectFont(font);
  painted.Surface().SetBackgroundMode(DrawingSurface::BackgroundMode::Transparent);
  // The setter returns the colour it replaces, which on a fresh surface is black.
  EXPECT_EQ(painted.Surface().SetTextColor(QColor(255, 0, 0)), QColor(Qt::black));
  const QSize extent = painted.Surface().GetTextExtent(QStringLiteral("Hello"));
  painted.Surface().TextOut(40, 20, QStringLiteral("Hello"));
  const QImage image = painted.Done();
  const QRect ink = InkBounds(image);
  ASSERT_FALSE(ink.isNull());
  // Were y taken as the baseline, the letters would stand above 20 and fall out of this rectangle.
  // The two limits below allow 3 pixels of space left of the first letter and 6 above it.
  EXPECT_TRUE(QRect(40, 20, extent.width(), extent.height()).contains(ink));
  EXPECT_LE(ink.left(), 43);
  EXPECT_LE(ink.top(), 26);
  // Smoothed edges blend red with white, so one pixel of pure red is enough.
  bool red = false;
  for (int y = ink.top(); y <= ink.bottom(); ++y)
    for (int x = ink.left(); x <= ink.right(); ++x) red |= image.pixel(x, y) == qRgb(255, 0, 0);
  EXPECT_TRUE(red);
}

TEST(PainterSurface, OpaqueTextFillsItsCellWithTheBackground) {
  PaintedImage painted(QSize(200, 60));
  // Grey underneath makes the white cell visible. No mode or background colour is set, so the test
  // also holds the defaults to opaque and white.
  painted.Surface().Painter().fillRect(QRect(0, 0, 200, 60), Qt::gray);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(16);
  painted.Surface().SelectFont(font);
  const QSize extent = painted.Surface().GetTextExtent(QStringLiteral("ab"));
  painted.Surface().TextOut(10, 10, QStringLiteral("ab"));
  const QImage image = painted.Done();
  // Two opposite corners of the cell are white, and the first pixel to its right is still grey.
  EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(10 + extent.width() - 1, 10 + extent.height() - 1), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(10 + extent.width(), 10), QColor(Qt::gray).rgb());
}

TEST(PainterSurface, BitmapIsCopiedOneToOneAndNeverBeyondItsSize) {
  // Each pixel gets its own colour, red 0 to 180 by column and green 0 to 160 by row, so a shifted
  // or mirrored copy would differ. None of them is white, so InkBounds sees every one.
  QImage pixels(4, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) pixels.setPixel(x, y, qRgb(x * 60, y * 80, 7));
  const Bitmap bitmap{QStringLiteral("TEST"), pixels};
  PaintedImage painted(QSize(20, 20));
  painted.Surface().CopyBitmap(bitmap, 5, 6, 100, 100);  // asked for more than there is
  PaintedImage part(QSize(20, 20));
  part.Surface().CopyBitmap(bitmap, 0, 0, 2, 2);
  const QImage image = painted.Done();
  EXPECT_EQ(image.copy(5, 6, 4, 3), pixels);
  EXPECT_EQ(InkBounds(image), QRect(5, 6, 4, 3));
  EXPECT_EQ(InkBounds(part.Done()), QRect(0, 0, 2, 2));
}

TEST(RecordingSurface, RecordsWhatWasDrawnWhereInWhichColour) {
  RecordingSurface surface;
  // With cells 12 high and 8 wide, four characters measure 4 * 8 = 32 by 12.
  surface.SetFixedMetrics(12, 8);
  surface.SetTextColor(QColor(0, 0, 255));
  surface.SetBackgroundMode(DrawingSurface::BackgroundMode::Transparent);
  surface.TextOut(3, 4, QStringLiteral("abc"));
  surface.MoveTo(1, 2);
  surface.LineTo(1, 20);
  surface.LineTo(30, 20);
  // The image is null, yet the call is recorded with its name and the size asked for, 640, not cut
  // to the picture.
  surface.CopyBitmap(Bitmap{QStringLiteral("MessageBar"), QImage()}, 0, 0, 640, 20);
  EXPECT_EQ(surface.GetTextExtent(QStringLiteral("abcd")), QSize(32, 12));
  EXPECT_EQ(surface.GetTextMetrics().Height, 12);

  const auto texts = surface.CallsOf(RecordingSurface::Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "abc");
  EXPECT_EQ(QPoint(texts[0].X, texts[0].Y), QPoint(3, 4));
  EXPECT_EQ(texts[0].Color, QColor(0, 0, 255));
  EXPECT_EQ(texts[0].Mode, DrawingSurface::BackgroundMode::Transparent);
  const auto lines = surface.CallsOf(RecordingSurface::Op::Line);
  ASSERT_EQ(lines.size(), 2u);
  // The second line starts at (1, 20), where the first ended, since LineTo moves the current point
  // along.
  EXPECT_EQ(QRect(QPoint(lines[1].X, lines[1].Y), QPoint(lines[1].X2, lines[1].Y2)),
            QRect(QPoint(1, 20), QPoint(30, 20)));
  const auto bitmaps = surface.CallsOf(RecordingSurface::Op::Bitmap);
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0].Text, "MessageBar");
  EXPECT_EQ(bitmaps[0].X2, 640);
}

}  // namespace
}  // namespace veltrane
