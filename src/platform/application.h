#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace veltrane {

class Dialog;
class Window;

// The application object: makes the main window, runs the message loop until the
// main window is gone or the program is ended, and offers the window-making
// operation and modal dialog execution. Needs a QApplication to exist; one
// Application is current at a time (the one most recently constructed). From its
// construction on, Qt neither reads nor writes the user's settings, where its own
// dialogs would keep what they remember.
class Application {
 public:
  explicit Application(const QString& name);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The current application object, or null.
  static Application* Current();

  const QString& Name() const { return name_; }

  // Instance start, then the message loop; returns the exit code: 0 after the
  // main window closed, the code given to EndProgram otherwise. Destroys what is
  // left of the main window before it returns.
  int Run();

  // Instance start: InitMainWindow, makes the main window with MakeWindow and
  // shows it, at the middle two thirds of the screen when it was given no place
  // of its own. Ends the program (EndProgram) when there is no main window.
  virtual void InitInstance();
  // Main-window creation: must construct the main window and SetMainWindow it.
  virtual void InitMainWindow() {}

  // Takes ownership of `window`, a top-level window; closing it ends the loop.
  void SetMainWindow(Window* window);
  Window* MainWindow() const;
  // The main window's widget, or null.
  QWidget* MainWidget() const;

  // Creates `window`. On failure shows "Error code = %d. Continue?" captioned
  // "Application Error" with Yes and No, destroys the window object, and when the
  // answer is No ends the program with that code. Returns whether it was made.
  bool MakeWindow(Window* window);

  // Creates and runs `dialog` modally, destroys it and returns its result; a
  // dialog that cannot be made is reported as by MakeWindow and gives IDCANCEL.
  int ExecDialog(Dialog* dialog);

  // Ends the message loop (and any nested one) with `code`; called before the
  // loop runs, Run returns `code` without entering it.
  void EndProgram(int code);
  bool EndRequested() const { return end_requested_; }

  // Whether an event loop runs inside the application's message loop now (a
  // modal dialog's); before Run, whether any loop runs.
  bool InNestedLoop() const;
  int ExitCode() const { return exit_code_; }

 private:
  void ReportMakeError(int code);
  void MainWindowGone();

  QString name_;
  Window* main_window_ = nullptr;
  QPointer<QWidget> main_widget_;
  bool end_requested_ = false;
  int main_loop_level_ = 0;  // the loop level inside Run's loop; 0 outside it
  int exit_code_ = 0;
  Application* previous_;
};

}  // namespace veltrane
