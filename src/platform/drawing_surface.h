#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/bitmap.h"

namespace veltrane {

// Metrics of the selected font, in the surface's pixels.
struct TextMetrics {
  int Height = 0;  // ascent + descent
  int Ascent = 0;
  int Descent = 0;
  int AverageCharWidth = 0;
  int MaxCharWidth = 0;
  int ExternalLeading = 0;
};

// The device context every renderer paints through: text at a point (its top
// left corner), lines from the current position, a text colour, a background
// mode for text, a selected font, and bitmaps copied 1:1. The Qt surface paints
// for real; the recording surface keeps each call so tests can read what was
// drawn where.
class DrawingSurface {
 public:
  enum class BackgroundMode { Opaque, Transparent };

  virtual ~DrawingSurface() = default;

  // Draws `text` with its top-left corner at (x, y) in the selected font and colour.
  virtual void TextOut(int x, int y, const QString& text) = 0;
  // Fills `rect` with `color`, whatever the background mode.
  virtual void FillRect(const QRect& rect, const QColor& color) = 0;
  // Sets the current position.
  virtual void MoveTo(int x, int y) = 0;
  // Draws a one-pixel black line from the current position to (x, y), excluding
  // the end point as a device context does, and makes (x, y) the current position.
  virtual void LineTo(int x, int y) = 0;
  // Each setter returns the previous value.
  virtual QColor SetTextColor(const QColor& color) = 0;
  virtual QColor TextColor() const = 0;
  virtual BackgroundMode SetBackgroundMode(BackgroundMode mode) = 0;
  virtual QFont SelectFont(const QFont& font) = 0;
  virtual QFont CurrentFont() const = 0;
  virtual TextMetrics GetTextMetrics() const = 0;
  // Width and height of `text` in the selected font.
  virtual QSize GetTextExtent(const QString& text) const = 0;
  // Copies the top-left width by height pixels of `source` to (x, y), neither
  // stretched nor tiled; nothing is copied beyond the bitmap's own size.
  virtual void CopyBitmap(const Bitmap& source, int x, int y, int width, int height) = 0;
  // The area being painted, in the surface's coordinates.
  virtual QRect ClipBox() const = 0;
  // The surface's resolution: pixels per inch (the screen's for a window, the
  // printer's for a print job).
  virtual int PixelsPerInch() const = 0;
};

}  // namespace veltrane
