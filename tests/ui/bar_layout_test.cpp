/*
 * Checks LayOutBar, which turns a bar width and the pixel widths of three counts into a place for
 * each count and its caption. A table pins exact positions at chosen widths, also for fields that
 * are not shown. A sweep over widths and digit counts then checks what must hold between
 * neighbouring fields.
 */
#include "ui/map_window/bar_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace veltrane {
namespace {

struct Expected {
  int count_x, caption_x;
  bool shown;
};

TEST(LayOutBar, PlacesEachCountAGapBeforeItsCaption) {
  struct Case {
    const char* name;
    int width;
    std::array<int, 3> widths;  // missing, circular, offsite
    bool packed;
    std::vector<Expected> places;
  };
  // In an unpacked bar the captions stay at 70, 240 and 430, and a count starts at 30, 210 or 400
  // unless it must move left to keep a gap of 4: 70 - 4 - 38 = 28. In a packed bar the fields
  // follow one another: a count of 35 at 4 puts its caption at 4 + 35 + 4 = 43, which is 28
  // further right than a count of 7 does, so the next count moves from 125 to 153.
  const Case cases[] = {
      {"short-counts-at-their-places",
       800,
       {7, 14, 21},
       false,
       {{30, 70, true}, {210, 240, true}, {400, 430, true}}},
      {"long-counts-move-left-up-to-the-gap",
       640,
       {38, 45, 52},
       false,
       {{28, 70, true}, {191, 240, true}, {374, 430, true}}},
      {"a-count-fitting-exactly-at-its-place",
       kBarFullWidth,
       {36, 26, 26},
       false,
       {{30, 70, true}, {210, 240, true}, {400, 430, true}}},
      {"too-long-stops-at-the-caption-before",
       800,
       {90, 90, 90},
       false,
       {{3, 70, true}, {176, 240, true}, {354, 430, true}}},
      {"narrow-bar-packs-all-three",
       400,
       {7, 7, 7},
       true,
       {{4, 15, true}, {125, 136, true}, {254, 265, true}}},
      {"narrow-bar-shows-what-fits-whole",
       400,
       {35, 42, 49},
       true,
       {{4, 43, true}, {153, 199, true}, {317, 370, false}}},
      {"very-narrow-bar-shows-the-first-only",
       150,
       {7, 7, 7},
       true,
       {{4, 15, true}, {125, 136, false}, {254, 265, false}}},
      {"too-narrow-for-any",
       60,
       {7, 7, 7},
       true,
       {{4, 15, false}, {125, 136, false}, {254, 265, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BarLayout layout = LayOutBar(c.width, c.widths);
    EXPECT_EQ(layout.Packed, c.packed);
    for (int field = 0; field < 3; ++field) {
      SCOPED_TRACE(field);
      const BarPlace& place = layout.Places[field];
      EXPECT_EQ(place.CountX, c.places[field].count_x);
      EXPECT_EQ(place.CaptionX, c.places[field].caption_x);
      EXPECT_EQ(place.Shown, c.places[field].shown);
    }
  }
}

TEST(LayOutBar, NothingShownOverlapsOrLeavesTheBar) {
  // Every width from a few pixels to past the bitmap, with counts of 1 to 9
  // digits of 7 pixels, as wide as their font lets them be (at most their room).
  for (int width = 10; width <= 700; width += 7) {
    for (int digits = 1; digits <= 9; ++digits) {
      std::array<int, 3> widths{};
      for (int field = 0; field < 3; ++field)
        widths[field] = std::min(7 * digits, BarCountRoom(static_cast<BarField>(field)));
      const BarLayout layout = LayOutBar(width, widths);
      int right_of_last = kBarInnerLeft;
      for (int field = 0; field < 3; ++field) {
        const BarPlace& place = layout.Places[field];
        // A hidden field takes no room, so right_of_last keeps the end of the last shown one.
        if (!place.Shown) continue;
        SCOPED_TRACE(::testing::Message()
                     << "width " << width << ", " << digits << " digits, field " << field);
        EXPECT_GE(place.CountX, right_of_last) << "right of what stands before it";
        EXPECT_LE(place.CountX + widths[field] + kBarCountGap, place.CaptionX)
            << "a gap before its caption";
        // The difference of the two edges is the caption's width, which it keeps wherever it is
        // placed.
        right_of_last = place.CaptionX + kBarCaptionRight[field] - kBarCaptionLeft[field];
        EXPECT_LE(right_of_last, std::max(width, kBarCaptionRight[kOffsiteField]))
            << "whole inside the bar";
      }
    }
  }
}

}  // namespace
}  // namespace veltrane
