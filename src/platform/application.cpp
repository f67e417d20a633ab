#include "platform/application.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QThread>
#include <QWidget>

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace veltrane {
namespace {

Application* current = nullptr;

// Ends every event loop that runs now. Outside any loop nothing is done: Qt
// would otherwise remember the request and end the next loop at once.
void ExitRunningLoops(int code) {
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(code);
}

// The system's default place for a main window that was given none: two thirds
// of the screen's free area each way, in its middle. It is where the window goes
// when it is restored from maximised, with room on the screen for the frame a
// window manager draws around it.
void PlaceOnScreen(QWidget* window) {
  if (window->testAttribute(Qt::WA_Moved) || window->testAttribute(Qt::WA_Resized)) return;
  const QScreen* screen = window->screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize size(area.width() * 2 / 3, area.height() * 2 / 3);
  window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

// Nothing is kept between runs. Qt's own dialogs keep what they remember (the
// save dialog its history and last folder) in the user's settings; these are
// sent below a name that is no directory, where nothing is read or written.
void KeepNoSettings() {
  const QString nowhere = QStringLiteral("/dev/null");
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, nowhere);
}

}  // namespace

Application::Application(const QString& name) : name_(name), previous_(current) {
  current = this;
  KeepNoSettings();
}

Application::~Application() {
  if (main_widget_) delete main_window_;
  if (current == this) current = previous_;
}

Application* Application::Current() { return current; }

int Application::Run() {
  InitInstance();
  if (!end_requested_) {
    main_loop_level_ = QThread::currentThread()->loopLevel() + 1;
    const int code = QApplication::exec();
    main_loop_level_ = 0;
    if (!end_requested_) exit_code_ = code;
  }
  if (main_widget_) delete main_window_;
  main_window_ = nullptr;
  return exit_code_;
}

void Application::InitInstance() {
  InitMainWindow();
  if (main_window_ == nullptr || !MakeWindow(main_window_)) {
    if (!end_requested_) EndProgram(kErrorInvalidWindow);
    return;
  }
  PlaceOnScreen(main_window_->Widget());
  main_window_->Widget()->show();
  main_window_->RaiseOwnedPopups();
}

void Application::SetMainWindow(Window* window) {
  main_window_ = window;
  main_widget_ = window != nullptr ? window->Widget() : nullptr;
  if (window == nullptr) return;
  QObject::connect(window->Widget(), &QObject::destroyed, [this, widget = window->Widget()] {
    if (main_widget_ == widget || main_widget_.isNull()) MainWindowGone();
  });
}

Window* Application::MainWindow() const { return main_widget_ ? main_window_ : nullptr; }

QWidget* Application::MainWidget() const { return main_widget_; }

void Application::MainWindowGone() {
  main_window_ = nullptr;
  if (!end_requested_) {
    exit_code_ = 0;
    ExitRunningLoops(0);
  }
}

bool Application::MakeWindow(Window* window) {
  if (window == nullptr) return false;
  const int code = window->Create();
  if (code == kWindowOk) return true;
  const bool main = window == main_window_;
  delete window;
  if (main) {
    main_window_ = nullptr;
    main_widget_ = nullptr;
  }
  ReportMakeError(code);
  return false;
}

int Application::ExecDialog(Dialog* dialog) {
  if (dialog == nullptr) return IDCANCEL;
  const int code = dialog->Create();
  if (code != kWindowOk) {
    delete dialog;
    ReportMakeError(code);
    return IDCANCEL;
  }
  const int result = dialog->Execute();
  delete dialog;
  return result;
}

void Application::ReportMakeError(int code) {
  const int answer = MessageBox(QStringLiteral("Error code = %1. Continue?").arg(code),
                                QStringLiteral("Application Error"), MB_YESNO);
  if (answer == IDNO) EndProgram(code);
}

bool Application::InNestedLoop() const {
  return QThread::currentThread()->loopLevel() > main_loop_level_;
}

void Application::EndProgram(int code) {
  end_requested_ = true;
  exit_code_ = code;
  ExitRunningLoops(code);
}

}  // namespace veltrane
