#pragma once

#include <QImage>

// The program's pictures, each drawn in the sixteen colours at its own size.
// Every picture is the same for every run on the same fonts.
namespace pictures {

// MAP, 640 by 480: a white outline map of the United States crossed by black
// network lines, on a grey ground.
QImage Backdrop();
// ABOUTBX, 300 by 390: the program's name over a link tree and its version, with room for the
// OK button at (110, 350).
QImage AboutBox();
// MESSAGEBAR, 640 by 20: a raised grey panel with the three captions of the
// link counts.
QImage MessageBar();
// BACKGROUND_1, 450 by 200: the grey panel of the progress window.
QImage ProgressBackground();
// PARSE_1 to PARSE_13, 400 by 64: frame `n` of the word PARSING sliding across.
QImage ParseFrame(int n);
// MAIN_ICO, 64 by 64, and ACHLD, 32 by 32 (a light-grey shield bearing a black
// figure 1); both with transparent corners.
QImage MainIcon();
QImage ChildIcon();
// The picture of MAIN_ICO drawn afresh at `size` by `size` pixels, for the
// desktop's icon themes: the lengths of the 64-pixel design rounded to whole
// pixels at that size, lines at least one pixel wide, and fewer lines of text
// on the pages where there is no room for three.
QImage MainIcon(int size);

}  // namespace pictures
