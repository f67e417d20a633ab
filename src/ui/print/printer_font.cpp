#include "ui/print/printer_font.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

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
// The Sample box, whose text takes no room of its own, keeps the height of the
// row it shared with the Effects box.
void HideEffects(QFontDialog& dialog) {
  int effects_height = 0;
  const QList<QGroupBox*> boxes = dialog.findChildren<QGroupBox*>();
  for (QGroupBox* box : boxes)
    if (!box->findChildren<QCheckBox*>().isEmpty()) {
      effects_height = std::max(effects_height, box->sizeHint().height());
      box->hide();
    }
  for (QGroupBox* box : boxes)
    if (box->findChildren<QCheckBox*>().isEmpty()) box->setMinimumHeight(effects_height);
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
