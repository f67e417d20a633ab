#pragma once

#include <cstring>

#include "crawl/crawl_progress.h"
#include "model/cancel_requested.h"
#include "platform/bitmap.h"
#include "platform/log_font.h"
#include "ui/frame/backdrop_bitmap.h"
#include "ui/new_map/new_map_fields.h"
#include "ui/print/printer_font.h"
#include "ui/shared/map_search.h"

namespace veltrane::testing {

// Puts the globals the program's parts share back as they are when the program
// starts: the New Map fields empty, no cancel asked for, no progress window, the
// printer font and the backdrop bitmap not yet made, no search made. The main of the window tests
// calls it before each test; a test that runs the program more than once calls it
// before each run.
inline void ResetProgramGlobals() {
  std::memset(&NewMapFields, 0, sizeof NewMapFields);
  CancelRequested = false;
  ActiveProgressWindow = nullptr;
  PrinterFont = LogFont();
  BackdropBitmap = Bitmap();
  LastSearch = MapSearch{};
}

}  // namespace veltrane::testing
