/*
 * Keeps the font maps are printed in as one process-wide value. DefaultPrinterFont only returns a
 * description, which its caller must store, while SelectPrinterFont writes the variable itself,
 * and only after an accepted dialog.
 */
#include "ui/printer_font.h"

#include <QFontDialog>

#include "platform/fixed_size_dialog.h"
#include "platform/input_hand_back.h"

namespace veltrane {

LogFont PrinterFont;

LogFont DefaultPrinterFont() {
  LogFont font;
  font.Height = 18;
  font.Width = 12;
  font.Weight = 0;
  font.CharSet = OEM_CHARSET;
  font.ClipPrecision = 2;
  font.PitchAndFamily = FIXED_PITCH | FF_DONTCARE;
  font.FaceName = QStringLiteral("Terminal");
  return font;
}

bool SelectPrinterFont(QWidget* owner) {
  // The dialog opens on its own choice, never on the current printer font.
  QFontDialog dialog(owner);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  dialog.setWindowTitle(QStringLiteral("Font"));
  KeepDialogSize(&dialog);
  const InputHandBack input_before(owner);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  dialog.hide();
  input_before.HandBack();
  if (!accepted) return false;
  // The dialog is hidden but not yet destroyed, so its selection can still be read here.
  PrinterFont = FromQFont(dialog.selectedFont());
  return true;
}

}  // namespace veltrane
