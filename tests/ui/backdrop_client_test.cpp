/*
 * Checks how BackdropClient paints the global BackdropBitmap when the client area is larger or
 * smaller than the bitmap, and when there is no bitmap. The fixture loads the global before each
 * test; Shown then grabs a fresh client's viewport as an image whose pixels are compared.
 */
#include "ui/frame/backdrop_client.h"

#include <gtest/gtest.h>

#include "modal_helper.h"
#include "platform/resources.h"
#include "ui/frame/backdrop_bitmap.h"

namespace veltrane {
namespace {

class Backdrop : public ::testing::Test {
 protected:
  // Loaded anew for each test, since one of them replaces the global with an empty Bitmap.
  void SetUp() override { BackdropBitmap = resources::LoadBitmap(QStringLiteral("MAP")); }

  // What the client shows, at the given size of its client area.
  static QImage Shown(const QSize& size) {
    BackdropClient client;
    client.resize(size);
    client.show();
    testing::WaitUntil([&] { return client.viewport()->isVisible(); });
    // QImage equality also compares pixel formats, so the grab is converted to a fixed one.
    return client.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(Backdrop, LargerClientShowsTheBitmapAtItsOwnSizeAtTheTopLeft) {
  ASSERT_EQ(BackdropBitmap.Image.size(), QSize(640, 480));
  const QImage shown = Shown(QSize(1000, 700));
  // The points sampled below reach x 899 and y 599, and pixel() needs them inside the image.
  ASSERT_GE(shown.width(), 900);
  ASSERT_GE(shown.height(), 600);
  EXPECT_EQ(shown.copy(0, 0, 640, 480), BackdropBitmap.Image);
  // Neither stretched nor tiled: right of and below the bitmap is plain ground.
  const QRgb ground = shown.pixel(shown.width() - 1, shown.height() - 1);
  for (const QPoint& p :
       {QPoint(640, 0), QPoint(700, 100), QPoint(0, 480), QPoint(320, 600), QPoint(899, 599)})
    EXPECT_EQ(shown.pixel(p), ground) << p.x() << "," << p.y();
}

TEST_F(Backdrop, SmallerClientShowsTheTopLeftPartOfTheBitmap) {
  const QImage shown = Shown(QSize(300, 200));
  ASSERT_FALSE(shown.isNull());
  ASSERT_LE(shown.width(), 300);
  EXPECT_EQ(shown, BackdropBitmap.Image.copy(0, 0, shown.width(), shown.height()));
}

TEST_F(Backdrop, WithoutTheBitmapTheClientShowsOnlyItsGround) {
  BackdropBitmap = Bitmap();
  const QImage shown = Shown(QSize(200, 100));
  const QRgb ground = shown.pixel(0, 0);
  for (int y = 0; y < shown.height(); y += 7)
    for (int x = 0; x < shown.width(); x += 7) ASSERT_EQ(shown.pixel(x, y), ground);
}

}  // namespace
}  // namespace veltrane
