#include "ui/printer_font.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>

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

namespace {

// The font dialog is asked for no effects: its Effects box (Strikeout and
// Underline) and its writing system list, with that list's label, are hidden.
void HideEffects(QFontDialog& dialog) {
  for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
    if (!box->findChildren<QCheckBox*>().isEmpty()) box->hide();
  const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
  for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
    list->hide();
    for (QLabel* label : labels)
      if (label->buddy() == list) label->hide();
  }
}

}  // namespace

bool SelectPrinterFont(QWidget* owner) {
  // The dialog opens on its own choice, never on the current printer font.
  QFontDialog dialog(owner);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  dialog.setWindowTitle(QStringLiteral("Font"));
  HideEffects(dialog);
  KeepDialogSize(&dialog);
  const InputHandBack input_before(owner);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  dialog.hide();
  input_before.HandBack();
  if (!accepted) return false;
  PrinterFont = FromQFont(dialog.selectedFont());
  return true;
}

}  // namespace veltrane
