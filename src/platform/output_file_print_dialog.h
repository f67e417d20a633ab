#pragma once

#include <QPrintDialog>

namespace veltrane {

// The print dialog, which also refuses an output file that exists and is no
// plain file or directory (a FIFO, a socket, a device): the dialog's own check
// of the file, when Print is pressed, would wait for ever for a FIFO's reader,
// and a job that fails on a device would remove the device's name as a
// half-written document.
class OutputFilePrintDialog : public QPrintDialog {
 public:
  OutputFilePrintDialog(QPrinter* printer, QWidget* parent);

 private:
  // True, after telling the user, when the output file is no plain file.
  bool RefuseOutputFile();
};

}  // namespace veltrane
