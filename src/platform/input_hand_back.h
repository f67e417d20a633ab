#pragma once

class QWidget;

namespace veltrane {

// Called when a modal dialog of the toolkit's own (a file, print or font dialog,
// a message box) has closed: gives the input back to the window of `owner` (may
// be null) unless a window still shown has it, as a window manager would; without
// one, keys would go nowhere after the dialog.
void HandInputBackTo(QWidget* owner);

}  // namespace veltrane
