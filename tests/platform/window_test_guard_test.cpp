/*
 * Runs the guard's end-of-test check by hand inside a running test, to show that it reports and
 * hides a window left open but first lets pending deletions happen.
 */
#include "window_test_guard.h"

#include <gtest/gtest-spi.h>

#include <QMetaObject>
#include <QWidget>

namespace veltrane::testing {
namespace {

// What the guard does when the test running now ends.
void EndThisTestUnderAGuard() {
  WindowTestGuard guard({});
  guard.OnTestEnd(*::testing::UnitTest::GetInstance()->current_test_info());
}

TEST(WindowTestGuard, AWindowStillShownFailsTheTestAndIsHidden) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("left open"));
  window.show();
  // Catches the failure that the guard reports and looks for this text in it, so the outer test
  // passes.
  EXPECT_NONFATAL_FAILURE(EndThisTestUnderAGuard(),
                          "the test left a window open: QWidget \"left open\"");
  EXPECT_FALSE(window.isVisible());
}

TEST(WindowTestGuard, AWindowClosedOnALaterTurnOfTheEventLoopIsGoneBeforeTheCheck) {
  auto* window = new QWidget;
  window->show();
  bool gone = false;
  QObject::connect(window, &QObject::destroyed, [&gone] { gone = true; });
  // Queued, so the deletion happens when the guard runs the event loop.
  QMetaObject::invokeMethod(
      window, [window] { delete window; }, Qt::QueuedConnection);
  EndThisTestUnderAGuard();
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace veltrane::testing
