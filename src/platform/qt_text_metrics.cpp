/*
 * Copies Qt's font measurements into the drawing surface's terms; an extent's height comes from
 * the font alone, so empty text is still one line high.
 */
#include "platform/qt_text_metrics.h"

namespace veltrane {

TextMetrics TextMetricsOf(const QFontMetrics& fm) {
  TextMetrics m;
  m.Height = fm.height();
  m.Ascent = fm.ascent();
  m.Descent = fm.descent();
  m.AverageCharWidth = fm.averageCharWidth();
  m.MaxCharWidth = fm.maxWidth();
  m.ExternalLeading = fm.leading();
  return m;
}

QSize TextExtentOf(const QFontMetrics& fm, const QString& text) {
  return QSize(fm.horizontalAdvance(text), fm.height());
}

}  // namespace veltrane
