#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace veltrane {

// Message box styles and answers, by the numbers the program uses.
enum MessageBoxStyle : int { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNO = 4 };
enum MessageBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// What a message box was asked to show.
struct MessageBoxRequest {
  QString Text;
  QString Caption;
  int Style = MB_OK;
  QWidget* Owner = nullptr;
};

// Shows a modal message box without an icon, owned by `owner` (the application's
// main window when null): OK only for MB_OK, OK and Cancel for MB_OKCANCEL, Yes
// and No for MB_YESNO. Returns the button pressed (IDOK, IDCANCEL, IDYES or
// IDNO); closing the box counts as OK, Cancel or No.
int MessageBox(const QString& text, const QString& caption, int style = MB_OK,
               QWidget* owner = nullptr);

// A replacement for showing boxes (for tests): it receives each request and
// returns the answer. Returns the previous hook; an empty hook shows real boxes.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace veltrane
