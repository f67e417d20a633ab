#pragma once

#include "platform/bitmap.h"

namespace veltrane {

// The backdrop picture (bitmap MAP), loaded by the application's main-window
// creation and released by the MainFrame's destructor; null otherwise.
extern Bitmap BackdropBitmap;

}  // namespace veltrane
