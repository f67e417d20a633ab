/*
 * Reduces drawn pictures to 8-bit indexed images over a fixed sixteen-colour table, with an
 * optional see-through entry. Pictures start as a filled Canvas; ToSixteenColours later builds its
 * table with Table and lets Nearest choose the index of each opaque pixel.
 */
#include "palette16.h"

#include <limits>

namespace palette16 {

QVector<QRgb> Table(bool transparent) {
  QVector<QRgb> table;
  for (const QColor& c : {kBlack, kMaroon, kDarkGreen, kOlive, kNavy, kPurple, kTeal, kLightGrey,
                          kDarkGrey, kRed, kLime, kYellow, kBlue, kFuchsia, kAqua, kWhite})
    table.push_back(c.rgb());
  // Lands at index 16, the number ToSixteenColours writes for see-through pixels.
  if (transparent) table.push_back(qRgba(0, 0, 0, 0));
  return table;
}

QImage Canvas(int width, int height, const QColor& fill) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(fill);
  return image;
}

namespace {

// Compares squared RGB distance over the sixteen opaque entries, ignoring alpha. A tie keeps the
// lower index: (64, 0, 0) is 4096 from both black and maroon and becomes black.
int Nearest(const QVector<QRgb>& table, QRgb pixel) {
  int best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (int i = 0; i < 16; ++i) {
    const int dr = qRed(table[i]) - qRed(pixel);
    const int dg = qGreen(table[i]) - qGreen(pixel);
    const int db = qBlue(table[i]) - qBlue(pixel);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

}  // namespace

QImage ToSixteenColours(const QImage& image, bool transparent) {
  // The conversion makes reading scan lines as QRgb valid whatever format came in.
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  const QVector<QRgb> table = Table(transparent);
  QImage out(source.size(), QImage::Format_Indexed8);
  out.setColorTable(table);
  for (int y = 0; y < source.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    uchar* line = out.scanLine(y);
    for (int x = 0; x < source.width(); ++x)
      line[x] = static_cast<uchar>(transparent && qAlpha(in[x]) < 128 ? 16 : Nearest(table, in[x]));
  }
  return out;
}

}  // namespace palette16
