/*
 * Checks the conversion between LogFont and QFont in both directions. One way, a filled-in LogFont
 * goes through ToQFont and the result is measured or asked which face it really got. The other
 * way, FromQFont fills a LogFont, which in one test is turned back to see that nothing was lost.
 * The tests count on the DejaVu Sans and DejaVu Sans Mono faces being installed.
 */
#include "platform/log_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

namespace veltrane {
namespace {

// Asks for a fixed-pitch face in the given size. The other fields keep their defaults until a test
// changes them.
LogFont Mono(int height, int width) {
  LogFont f;
  f.Height = height;
  f.Width = width;
  f.PitchAndFamily = FIXED_PITCH | FF_MODERN;
  f.FaceName = QStringLiteral("DejaVu Sans Mono");
  return f;
}

TEST(LogFont, PositiveHeightIsTheCellHeightAndWidthTheAverageCharacter) {
  // The ratio of width to height runs from 1/3 (10 by 30) to 3/4 (30 by 40), so a width that
  // merely followed from the height would fail.
  for (const auto& [height, width] :
       {std::pair{18, 12}, std::pair{12, 8}, std::pair{30, 10}, std::pair{40, 30}}) {
    const QFontMetrics metrics(ToQFont(Mono(height, width)));
    // The cell may come out up to 2 pixels short but never taller: a height of 18 accepts 16 to
    // 18.
    EXPECT_LE(metrics.height(), height) << height;
    EXPECT_GE(metrics.height(), height - 2) << height;
    EXPECT_NEAR(metrics.averageCharWidth(), width, 1) << height << "x" << width;
  }
}

TEST(LogFont, NegativeHeightIsTheCharacterHeightAndZeroTheDefault) {
  // The amount of a negative height becomes the pixel size as it is, while a positive one covers
  // the whole cell.
  EXPECT_EQ(ToQFont(Mono(-20, 0)).pixelSize(), 20);
  const QFont default_size = ToQFont(Mono(0, 0));
  EXPECT_GT(QFontMetrics(default_size).height(), 0);
}

TEST(LogFont, StyleFieldsBecomeTheQtFontsStyle) {
  LogFont f = Mono(18, 0);
  f.Weight = 700;
  f.Italic = 1;
  f.Underline = 1;
  f.StrikeOut = 1;
  const QFont font = ToQFont(f);
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.italic());
  EXPECT_TRUE(font.underline());
  EXPECT_TRUE(font.strikeOut());
  EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans Mono");
  // Weight 0 is "don't care": the face's normal weight.
  EXPECT_EQ(ToQFont(Mono(18, 0)).weight(), QFont::Normal);
}

// True when every printable ASCII character of `font` advances by one width.
bool AllOneWidth(const QFont& font) {
  // Takes the space as the measure and stops at the first character that differs. A width of zero
  // throughout is refused at the end, as it would say nothing about the face.
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QLatin1Char(' '));
  for (char c = ' '; c <= '~'; ++c) {
    if (metrics.horizontalAdvance(QLatin1Char(c)) != width) return false;
  }
  return width > 0;
}

// Holds on any font set that has a fixed-pitch face at all, whether or not Qt's own
// pick for the missing face is one (it is not on a desktop's common fonts).
TEST(LogFont, MissingFixedPitchFaceFallsBackToAFixedPitchOne) {
  const struct {
    const char* name;
    const char* face;
    int height, width, weight;
    std::uint8_t italic, pitch_and_family;
  } cases[] = {
      {"printer-font", "Terminal", 18, 12, 0, 0, FIXED_PITCH | FF_DONTCARE},
      {"progress-title", "Terminal", 12, 0, 700, 1, FIXED_PITCH | FF_MODERN},
      {"no-face-named", "", 16, 0, 0, 0, FIXED_PITCH | FF_DONTCARE},
      {"another-family", "No Such Face", 20, 0, 400, 0, FIXED_PITCH | FF_SWISS},
  };
  for (const auto& c : cases) {
    LogFont f;
    f.FaceName = QString::fromLatin1(c.face);
    f.Height = c.height;
    f.Width = c.width;
    f.Weight = c.weight;
    f.Italic = c.italic;
    f.PitchAndFamily = c.pitch_and_family;
    const QFont font = ToQFont(f);
    EXPECT_TRUE(QFontInfo(font).fixedPitch())
        << c.name << ": " << QFontInfo(font).family().toStdString();
    // Reaching the asked width may stretch the font, so the stretch is taken off and the
    // characters are measured as the face itself has them.
    QFont unstretched = font;
    unstretched.setStretch(QFont::Unstretched);
    EXPECT_TRUE(AllOneWidth(unstretched))
        << c.name << ": " << QFontInfo(font).family().toStdString();
  }
}

TEST(LogFont, FaceThatExistsIsKeptWhateverItsPitch) {
  // Mono still asks for a fixed pitch here, so this shows that the fallback is for missing faces
  // and does not override one that exists.
  LogFont f = Mono(18, 0);
  f.FaceName = QStringLiteral("DejaVu Sans");
  EXPECT_EQ(QFontInfo(ToQFont(f)).family(), "DejaVu Sans");
}

TEST(LogFont, QtFontComesBackWithItsFaceSizeAndStyle) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(24);
  font.setBold(true);
  font.setUnderline(true);
  const LogFont f = FromQFont(font);
  EXPECT_EQ(f.FaceName, "DejaVu Sans");
  EXPECT_EQ(f.Height, QFontMetrics(font).height());
  EXPECT_EQ(f.Width, QFontMetrics(font).averageCharWidth());
  EXPECT_EQ(f.Weight, 700);
  EXPECT_EQ(f.Italic, 0);
  EXPECT_EQ(f.Underline, 1);
  // The low two bits hold the pitch and the higher ones the family, so the family is masked off.
  EXPECT_EQ(f.PitchAndFamily & 0x03, VARIABLE_PITCH);
  EXPECT_EQ(f.CharSet, DEFAULT_CHARSET);
  const QFont back = ToQFont(f);
  EXPECT_EQ(back.family(), "DejaVu Sans");
  EXPECT_TRUE(back.bold());
  EXPECT_TRUE(back.underline());
  // FromQFont gives a positive height, the whole cell, so the way back must reach the same cell
  // height.
  EXPECT_EQ(QFontMetrics(back).height(), f.Height);
}

// In the Windows structure the face name has room for 32 characters, the last being the
// terminator.
TEST(LogFont, LongFaceNamesAreCutTo31Characters) {
  QFont font(QString(40, QLatin1Char('x')));
  EXPECT_EQ(FromQFont(font).FaceName.size(), 31);
}

}  // namespace
}  // namespace veltrane
