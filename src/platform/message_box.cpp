/*
 * Shows a modal message box, or passes the request to a hook that answers in its place. The hook
 * is looked up after the owner has been filled in, so it sees the same owner a real box would get.
 * The Qt button pressed is translated back to the ID numbers of the header.
 */
#include "platform/message_box.h"

#include <QMessageBox>

#include "platform/application.h"
#include "platform/fixed_size_dialog.h"
#include "platform/input_hand_back.h"

namespace veltrane {
namespace {

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

}  // namespace

int MessageBox(const QString& text, const QString& caption, int style, QWidget* owner) {
  if (owner == nullptr && Application::Current() != nullptr)
    owner = Application::Current()->MainWidget();
  if (Hook()) return Hook()(MessageBoxRequest{text, caption, style, owner});
  const bool yes_no = style == MB_YESNO;
  const bool ok_cancel = style == MB_OKCANCEL;
  // A style other than MB_YESNO and MB_OKCANCEL gets the single OK button.
  const QMessageBox::StandardButtons buttons = yes_no      ? (QMessageBox::Yes | QMessageBox::No)
                                               : ok_cancel ? (QMessageBox::Ok | QMessageBox::Cancel)
                                                           : QMessageBox::Ok;
  QMessageBox box(QMessageBox::NoIcon, caption, text, buttons, owner);
  // Escape and the window's close button count as this button, so closing a Yes/No box returns
  // IDNO.
  box.setEscapeButton(yes_no ? QMessageBox::No : ok_cancel ? QMessageBox::Cancel : QMessageBox::Ok);
  // The texts hold file names: one with "<b>" or "<img src=...>" in it is shown
  // as it is, not taken for markup.
  box.setTextFormat(Qt::PlainText);
  KeepDialogSize(&box);
  const InputHandBack input_before(owner);
  const int pressed = box.exec();
  // The box is still in scope here, so it is hidden before the input goes back to where it was.
  box.hide();
  input_before.HandBack();
  if (yes_no) return pressed == QMessageBox::Yes ? IDYES : IDNO;
  if (ok_cancel) return pressed == QMessageBox::Ok ? IDOK : IDCANCEL;
  return IDOK;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  MessageBoxHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

}  // namespace veltrane
