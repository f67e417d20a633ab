#pragma once

class QWidget;

namespace veltrane {

// Makes `dialog` (a top-level dialog, not yet shown) one that keeps its size: it
// offers no maximise button, and from the moment it is first shown its least and
// greatest sizes are the size it shows at, so that a window manager offers
// neither resizing nor maximising, and it shows no size grip. Some window
// managers still offer to minimise it; the main frame brings a minimised modal
// dialog back (see MdiFrame).
void KeepDialogSize(QWidget* dialog);

}  // namespace veltrane
