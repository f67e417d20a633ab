#pragma once

#include <QImage>
#include <QString>

namespace veltrane {

// A bitmap resource: its name as the resources spell it, and its pixels.
struct Bitmap {
  QString Name;
  QImage Image;
  bool IsNull() const { return Image.isNull(); }
  int Width() const { return Image.width(); }
  int Height() const { return Image.height(); }
};

}  // namespace veltrane
