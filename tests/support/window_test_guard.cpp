/*
 * Runs a window test program and checks between tests that no window stays visible. RunWindowTests
 * creates the application, then registers the guard as a GoogleTest listener; the guard resets
 * globals before a test and, after it, delivers queued deletes before it looks for windows.
 */
#include "window_test_guard.h"

#include <QApplication>
#include <QWidget>
#include <utility>

namespace veltrane::testing {
namespace {

// Delivers what is waiting: the deletes of closed windows are queued calls, and a
// deleted window may queue more.
void FinishPendingCloses() {
  // The fixed number of turns keeps windows that queue new events from holding this up forever.
  for (int turn = 0; turn < 3; ++turn) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace

WindowTestGuard::WindowTestGuard(std::function<void()> reset) : reset_(std::move(reset)) {}

void WindowTestGuard::OnTestStart(const ::testing::TestInfo&) {
  if (reset_) reset_();
}

void WindowTestGuard::OnTestEnd(const ::testing::TestInfo&) {
  FinishPendingCloses();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Hidden top-level widgets may stay.
    if (!widget->isVisible()) continue;
    ADD_FAILURE() << "the test left a window open: " << widget->metaObject()->className() << " \""
                  << widget->windowTitle().toStdString() << "\"";
    widget->hide();
  }
}

int RunWindowTests(int argc, char** argv, std::function<void()> reset) {
  // Set before QApplication is made, which picks its platform then; a value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new WindowTestGuard(std::move(reset)));
  return RUN_ALL_TESTS();
}

}  // namespace veltrane::testing
