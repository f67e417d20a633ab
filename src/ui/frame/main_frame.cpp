/*
 * Binds the frame's menu commands to its methods and handles its start and end. The constructor
 * installs the client window before binding the commands; SetupWindow later opens either New Map
 * or About. A close asked for while busy only raises the shared CancelRequested flag, and the
 * destructor empties the child list before it drops the backdrop bitmap.
 */
#include "ui/frame/main_frame.h"

#include <QTimer>

#include "model/cancel_requested.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/resources.h"
#include "ui/frame/about_window.h"
#include "ui/frame/backdrop_bitmap.h"
#include "ui/frame/backdrop_client.h"
#include "ui/print/printer_font.h"

namespace veltrane {

MainFrame::MainFrame(const QString& title, const MenuTemplate& menu) : MdiFrame(title, menu) {
  InitClientWindow();
  OnCommand(CM_NEWMAP, [this] { NewMap(); });
  OnCommand(CM_PRINTERFONT, [this] { SelectPrinterFont(); });
  OnCommand(CM_EXIT, [this] { Exit(); });
  OnCommand(CM_ABOUT, [this] { OpenAbout(); });
  OnCommand(CM_FIND, [this] { ShowFindBox(); });
  OnCommand(CM_FINDNEXT, [this] { RepeatSearch(SearchDirection::Forward); });
  OnCommand(CM_FINDPREVIOUS, [this] { RepeatSearch(SearchDirection::Backward); });
  OnCommand(CM_PROBLEMS, [this] { ShowProblems(); });
}

MainFrame::~MainFrame() {
  // The child windows go while this is still a MainFrame: a map window tells
  // its frame that it closes.
  while (!ChildWindows().empty()) delete ChildWindows().back();
  BackdropBitmap = Bitmap();
}

void MainFrame::InitClientWindow() {
  SetClientWindow(new BackdropClient);
  PrinterFont = DefaultPrinterFont();
}

void MainFrame::SetupWindowClass() {
  setWindowIcon(resources::LoadIcon(QStringLiteral("Main_ICO")));
}

void MainFrame::SetupWindow() {
  MdiFrame::SetupWindow();
  if (NewMapAtStart) {
    // The zero delay lets set-up return before the dialog opens. With `this` as the timer's
    // context, the call is dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, [this] { NewMap(); });
    return;
  }
  OpenAbout();
}

// The qualified name is needed to reach the free function, which this method's own name hides.
void MainFrame::SelectPrinterFont() { veltrane::SelectPrinterFont(this); }

void MainFrame::Exit() { close(); }

void MainFrame::CloseRequestedWhileBusy() { CancelRequested = true; }

void MainFrame::OpenAbout() {
  auto* about = new AboutWindow(this);
  if (Application* app = Application::Current()) {
    app->MakeWindow(about);
    return;
  }
  // Without an application object the window is created here, and a failed one must be deleted
  // here too.
  if (about->Create() != kWindowOk) delete about;
}

}  // namespace veltrane
