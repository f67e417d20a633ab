/*
 * Turns the measured widths of three counts into pixel places for them and their captions.
 * LayOutBar picks the fixed or the packed arrangement by the bar's width alone, and nothing is
 * kept between calls.
 */
#include "ui/map_window/bar_layout.h"

#include <algorithm>

namespace veltrane {
namespace {

int CaptionWidth(int field) { return kBarCaptionRight[field] - kBarCaptionLeft[field]; }

int RoomStart(int field) {
  return field == 0 ? kBarInnerLeft : kBarCaptionRight[field - 1] + kBarCountGap;
}

BarLayout BitmapLayout(const std::array<int, 3>& count_widths) {
  BarLayout layout;
  for (int field = 0; field < 3; ++field) {
    BarPlace& place = layout.Places[field];
    place.CaptionX = kBarCaptionLeft[field];
    const int rightmost = kBarCaptionLeft[field] - kBarCountGap - count_widths[field];
    // The start of the room has the last word: a circular count 40 wide moves from 210 to 196, but
    // one 70 wide stops at 176, not 166, and runs into its own caption.
    place.CountX = std::max(std::min(kBarCountX[field], rightmost), RoomStart(field));
  }
  return layout;
}

BarLayout PackedLayout(int width, const std::array<int, 3>& count_widths) {
  BarLayout layout;
  layout.Packed = true;
  const int right = width - (kBarFullWidth - kBarCaptionRight[kOffsiteField]);
  int x = kBarInnerLeft + 1;
  bool room = true;
  for (int field = 0; field < 3; ++field) {
    BarPlace& place = layout.Places[field];
    place.CountX = x;
    place.CaptionX = x + count_widths[field] + kBarCountGap;
    // Once one field fails to fit, `room` stays false, so no later field shows either.
    room = room && place.CaptionX + CaptionWidth(field) <= right;
    place.Shown = room;
    x = place.CaptionX + CaptionWidth(field) + kBarPackedSpacing;
  }
  return layout;
}

}  // namespace

int BarCountRoom(BarField field) {
  return kBarCaptionLeft[field] - kBarCountGap - RoomStart(field);
}

BarLayout LayOutBar(int width, const std::array<int, 3>& count_widths) {
  if (width >= kBarFullWidth) return BitmapLayout(count_widths);
  return PackedLayout(width, count_widths);
}

}  // namespace veltrane
