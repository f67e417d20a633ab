#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

namespace veltrane {

// A logical font description in the manner of the old LOGFONT record. Heights and
// widths are device pixels of the device the font is used on; Height > 0 is the
// cell height (ascent plus descent), Height < 0 the character height, 0 a default
// size; Width 0 keeps the face's own proportions. All fields zero by default.
struct LogFont {
  std::int32_t Height = 0;
  std::int32_t Width = 0;
  std::int32_t Escapement = 0;   // tenths of a degree; kept, not applied
  std::int32_t Orientation = 0;  // tenths of a degree; kept, not applied
  std::int32_t Weight = 0;       // 0 don't care, 100 to 900 (400 normal, 700 bold)
  std::uint8_t Italic = 0;
  std::uint8_t Underline = 0;
  std::uint8_t StrikeOut = 0;
  std::uint8_t CharSet = 0;         // 0 ANSI, 1 default, 255 OEM; kept, not applied
  std::uint8_t OutPrecision = 0;    // kept, not applied
  std::uint8_t ClipPrecision = 0;   // kept, not applied
  std::uint8_t Quality = 0;         // kept, not applied
  std::uint8_t PitchAndFamily = 0;  // low 2 bits pitch (1 fixed, 2 variable), high 4 family
  QString FaceName;                 // at most 31 characters

  bool operator==(const LogFont& other) const;
  bool operator!=(const LogFont& other) const { return !(*this == other); }
};

// Pitch and family values of PitchAndFamily.
enum : std::uint8_t {
  DEFAULT_PITCH = 0,
  FIXED_PITCH = 1,
  VARIABLE_PITCH = 2,
  FF_DONTCARE = 0x00,
  FF_ROMAN = 0x10,
  FF_SWISS = 0x20,
  FF_MODERN = 0x30,
  FF_SCRIPT = 0x40,
  FF_DECORATIVE = 0x50,
};
enum : std::uint8_t { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, OEM_CHARSET = 255 };

// The Qt font for `log_font`: its face (or a face of the same pitch and family
// when the face is missing; for fixed pitch a face whose letters are all one width
// and that Qt reports as fixed, wherever there is one), pixel size chosen so the cell height is
// Height pixels, stretch so the average character is Width pixels wide, weight, italic, underline,
// strike-out and fixed pitch.
QFont ToQFont(const LogFont& log_font);

// `log_font` for a device of `to_pixels_per_inch` when its heights and widths
// are pixels of one of `from_pixels_per_inch`: Height and Width scaled by the
// ratio and rounded (a size that was not 0 stays at least 1, its sign kept; 0,
// the default size and the face's own proportions, stays 0); every other field
// as it was.
LogFont ScaledLogFont(const LogFont& log_font, int from_pixels_per_inch, int to_pixels_per_inch);

// The record for `font` as it would be used on the screen: face, cell height and
// average width in pixels, weight, italic, underline, strike-out, pitch and
// family; the character set is DEFAULT_CHARSET, precisions and quality zero
// except ClipPrecision 2 (stroke).
LogFont FromQFont(const QFont& font);

}  // namespace veltrane
