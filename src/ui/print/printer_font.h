#pragma once

#include "platform/log_font.h"

class QWidget;

namespace veltrane {

// The font maps are printed in. All zero until the main frame is made, then the
// defaults below; changed only by SelectPrinterFont. Not kept between runs.
extern LogFont PrinterFont;

// "Terminal", height 18, width 12, weight don't-care, OEM character set, clip
// precision stroke, fixed pitch; every other field zero.
LogFont DefaultPrinterFont();

// Runs the font dialog owned by `owner`, opened on its own default choice (not
// on PrinterFont), without effects (strike-out, underline) or a writing system
// to choose. Confirming replaces PrinterFont as a whole with the font
// chosen; cancelling leaves it unchanged. Returns whether it was confirmed.
bool SelectPrinterFont(QWidget* owner);

}  // namespace veltrane
