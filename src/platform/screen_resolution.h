#pragma once

namespace veltrane {

// Pixels per inch of the screen, as fonts are sized for it (a font of 12 points
// is 12/72 of this many pixels high); 96 where there is no screen.
int ScreenPixelsPerInch();

}  // namespace veltrane
