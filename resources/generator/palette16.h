#pragma once

#include <QColor>
#include <QImage>
#include <QVector>

// The sixteen colours every bitmap and icon of the program is drawn in.
namespace palette16 {

inline const QColor kBlack(0, 0, 0);
inline const QColor kMaroon(128, 0, 0);
inline const QColor kDarkGreen(0, 128, 0);
inline const QColor kOlive(128, 128, 0);
inline const QColor kNavy(0, 0, 128);
inline const QColor kPurple(128, 0, 128);
inline const QColor kTeal(0, 128, 128);
inline const QColor kLightGrey(192, 192, 192);
inline const QColor kDarkGrey(128, 128, 128);
inline const QColor kRed(255, 0, 0);
inline const QColor kLime(0, 255, 0);
inline const QColor kYellow(255, 255, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kFuchsia(255, 0, 255);
inline const QColor kAqua(0, 255, 255);
inline const QColor kWhite(255, 255, 255);

// The table, in the order above; with `transparent`, a seventeenth entry for
// the see-through pixels of icons.
QVector<QRgb> Table(bool transparent = false);

// A blank picture to draw on, filled with `fill`.
QImage Canvas(int width, int height, const QColor& fill);

// `image` with every pixel mapped to its nearest colour of the table (pixels
// with alpha below half become transparent when `transparent`), as an 8-bit
// indexed image whose table holds only those colours.
QImage ToSixteenColours(const QImage& image, bool transparent = false);

}  // namespace palette16
