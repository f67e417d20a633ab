#pragma once

#include <array>

namespace veltrane {

// Where the message bar's three counts and their captions stand. The fields,
// left to right: Missing Files, Circular Links, Off Site Links.
enum BarField { kMissingField = 0, kCircularField = 1, kOffsiteField = 2 };

// One field's count and caption, in the bar's pixels.
struct BarPlace {
  int CountX = 0;
  int CaptionX = 0;   // where the caption from the bitmap is drawn
  bool Shown = true;  // false: neither the count nor the caption is drawn
};

struct BarLayout {
  std::array<BarPlace, 3> Places;
  // Whether the captions stand elsewhere than in the bitmap (a narrow bar).
  bool Packed = false;
};

// The bitmap's captions and the places of the counts, per field.
inline constexpr std::array<int, 3> kBarCaptionLeft = {70, 240, 430};
inline constexpr std::array<int, 3> kBarCaptionRight = {172, 350, 540};  // exclusive
inline constexpr std::array<int, 3> kBarCountX = {30, 210, 400};
// Pixels kept free at least between a count and its caption.
inline constexpr int kBarCountGap = 4;
// The first column inside the bar's frame a count may take.
inline constexpr int kBarInnerLeft = 3;
// Between a caption and the next count in a narrow bar.
inline constexpr int kBarPackedSpacing = 8;
// The narrowest bar that shows the bitmap's layout whole, its right frame included.
inline constexpr int kBarFullWidth = 542;

// The room a field's count has in the bitmap's layout: from the end of the
// caption before it (or the frame) to a gap before its own caption.
int BarCountRoom(BarField field);

// The places for counts `count_widths` pixels wide (per field) in a bar `width`
// pixels wide. A bar of at least kBarFullWidth keeps the bitmap's captions; each
// count stands at its place, or further left, right up to the gap before its
// caption, when it is too wide for that. A narrower bar packs the fields from
// the left, each count a gap before its caption, and shows the fields that fit
// whole, in order; the rest are not drawn, so nothing is cut or overlaps.
BarLayout LayOutBar(int width, const std::array<int, 3>& count_widths);

}  // namespace veltrane
