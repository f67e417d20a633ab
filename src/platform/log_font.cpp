#include "platform/log_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace veltrane {
namespace {

QFont::StyleHint HintFor(std::uint8_t pitch_and_family) {
  switch (pitch_and_family & 0xF0) {
    case FF_ROMAN:
      return QFont::Serif;
    case FF_SWISS:
      return QFont::SansSerif;
    case FF_MODERN:
      return QFont::TypeWriter;
    case FF_SCRIPT:
      return QFont::Cursive;
    case FF_DECORATIVE:
      return QFont::Decorative;
    default:
      return (pitch_and_family & 0x03) == FIXED_PITCH ? QFont::TypeWriter : QFont::AnyStyle;
  }
}

std::uint8_t FamilyFor(QFont::StyleHint hint) {
  switch (hint) {
    case QFont::Serif:
      return FF_ROMAN;
    case QFont::SansSerif:
      return FF_SWISS;
    case QFont::TypeWriter:
      return FF_MODERN;
    case QFont::Cursive:
      return FF_SCRIPT;
    case QFont::Decorative:
      return FF_DECORATIVE;
    default:
      return FF_DONTCARE;
  }
}

// The largest pixel size whose cell height (ascent plus descent) is at most
// `cell`; 1 when even that is taller.
int PixelSizeForCell(QFont font, int cell) {
  auto height_at = [&font](int size) {
    font.setPixelSize(size);
    return QFontMetrics(font).height();
  };
  const int measured = height_at(cell);
  int size = measured > 0 ? std::max(1, cell * cell / measured) : cell;
  while (size > 1 && height_at(size) > cell) --size;
  while (size < 4 * cell && height_at(size + 1) <= cell) ++size;
  return size;
}

// True when the letters of `font`, as it resolves, all advance by one width.
bool LettersAreOneWidth(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QLatin1Char('M'));
  if (width <= 0) return false;
  for (const QChar c : QStringLiteral("iIl1W.0_ m")) {
    if (metrics.horizontalAdvance(c) != width) return false;
  }
  return true;
}

// True when `font` set to `family` resolves to that very face, Qt reports the face
// as fixed pitch, and its letters are indeed one width (Qt does not report some faces
// that are, and a name that stands for another face may be reported fixed although
// that face is not).
bool IsFixedPitchFace(QFont font, const QString& family) {
  font.setFamily(family);
  const QFontInfo info(font);
  return info.family() == family && info.fixedPitch() && LettersAreOneWidth(font);
}

// The face for a fixed-pitch `font` whose own face is missing: the one Qt picks when
// it is a fixed-pitch face, else the first such face in the order of their names;
// Qt's pick when there is none.
QString FixedPitchFallback(const QFont& font) {
  const QString picked = QFontInfo(font).family();
  if (IsFixedPitchFace(font, picked)) return picked;
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isFixedPitch(family) && IsFixedPitchFace(font, family)) return family;
  }
  return picked;
}

bool ResolvesToFace(const QFont& font, const QString& face) {
  return !face.isEmpty() && QFontInfo(font).family().compare(face, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool LogFont::operator==(const LogFont& o) const {
  return Height == o.Height && Width == o.Width && Escapement == o.Escapement &&
         Orientation == o.Orientation && Weight == o.Weight && Italic == o.Italic &&
         Underline == o.Underline && StrikeOut == o.StrikeOut && CharSet == o.CharSet &&
         OutPrecision == o.OutPrecision && ClipPrecision == o.ClipPrecision &&
         Quality == o.Quality && PitchAndFamily == o.PitchAndFamily && FaceName == o.FaceName;
}

QFont ToQFont(const LogFont& log_font) {
  QFont font(log_font.FaceName);
  font.setStyleHint(HintFor(log_font.PitchAndFamily));
  const bool fixed_pitch = (log_font.PitchAndFamily & 0x03) == FIXED_PITCH;
  font.setFixedPitch(fixed_pitch);
  if (fixed_pitch && !ResolvesToFace(font, log_font.FaceName)) {
    font.setFamily(FixedPitchFallback(font));
  }
  if (log_font.Height < 0) font.setPixelSize(-log_font.Height);
  if (log_font.Height > 0) font.setPixelSize(PixelSizeForCell(font, log_font.Height));
  if (log_font.Weight > 0)
    font.setWeight(static_cast<QFont::Weight>(std::clamp(log_font.Weight, 1, 1000)));
  font.setItalic(log_font.Italic != 0);
  font.setUnderline(log_font.Underline != 0);
  font.setStrikeOut(log_font.StrikeOut != 0);
  if (log_font.Width > 0) {
    const int natural = QFontMetrics(font).averageCharWidth();
    if (natural > 0) font.setStretch(std::clamp(log_font.Width * 100 / natural, 1, 4000));
  }
  return font;
}

LogFont ScaledLogFont(const LogFont& log_font, int from_pixels_per_inch, int to_pixels_per_inch) {
  if (from_pixels_per_inch <= 0 || to_pixels_per_inch <= 0) return log_font;
  const auto scaled = [&](std::int32_t size) -> std::int32_t {
    if (size == 0) return 0;
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(size));
    const std::int64_t result = std::max<std::int64_t>(
        1, (magnitude * to_pixels_per_inch + from_pixels_per_inch / 2) / from_pixels_per_inch);
    const std::int64_t capped = std::min<std::int64_t>(result, INT32_MAX);
    return static_cast<std::int32_t>(size < 0 ? -capped : capped);
  };
  LogFont result = log_font;
  result.Height = scaled(log_font.Height);
  result.Width = scaled(log_font.Width);
  return result;
}

LogFont FromQFont(const QFont& font) {
  const QFontMetrics metrics(font);
  const QFontInfo info(font);
  LogFont log_font;
  log_font.Height = metrics.height();
  log_font.Width = metrics.averageCharWidth();
  log_font.Weight = font.weight();
  log_font.Italic = font.italic() ? 1 : 0;
  log_font.Underline = font.underline() ? 1 : 0;
  log_font.StrikeOut = font.strikeOut() ? 1 : 0;
  log_font.CharSet = DEFAULT_CHARSET;
  log_font.ClipPrecision = 2;
  log_font.PitchAndFamily = static_cast<std::uint8_t>(
      (info.fixedPitch() ? FIXED_PITCH : VARIABLE_PITCH) | FamilyFor(info.styleHint()));
  log_font.FaceName = font.family().left(31);
  return log_font;
}

}  // namespace veltrane
