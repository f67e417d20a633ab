#include "platform/mdi_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include "modal_helper.h"
#include "platform/application.h"
#include "platform/mdi_client.h"
#include "platform/plain_window.h"
#include "platform/resources.h"

namespace veltrane {
namespace {

class MdiKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_.SetClientWindow(new MdiClient);
    ASSERT_TRUE(app_.MakeWindow(&frame_));
    frame_.resize(800, 600);
    frame_.show();
    for (const char* title : {"one", "two", "three"}) {
      auto* child = new PlainWindow(&frame_, QString::fromLatin1(title));
      child->resize(200, 150);
      ASSERT_TRUE(app_.MakeWindow(child));
    }
    frame_.activateWindow();
    ASSERT_TRUE(testing::WaitUntil([this] { return QApplication::activeWindow() == &frame_; }));
  }
  void TearDown() override {
    while (!frame_.ChildWindows().empty()) delete frame_.ChildWindows().back();
  }
  QString Active() {
    Window* active = frame_.ActiveMdiChild();
    return active != nullptr ? active->Widget()->windowTitle() : QString();
  }

  Application app_{QStringLiteral("Test")};
  MdiFrame frame_{QStringLiteral("Frame"), *resources::LoadMenu(QStringLiteral("MENU_1"))};
};

TEST_F(MdiKeys, CtrlF6StepsThroughTheChildrenAndCtrlF4ClosesTheActiveOne) {
  const QString first = Active();
  ASSERT_FALSE(first.isEmpty());
  QTest::keyClick(&frame_, Qt::Key_F6, Qt::ControlModifier);
  const QString second = Active();
  EXPECT_NE(second, first);
  QTest::keyClick(&frame_, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Active(), first);
  QTest::keyClick(&frame_, Qt::Key_F4, Qt::ControlModifier);
  ASSERT_TRUE(testing::WaitUntil([this] { return frame_.ChildWindowCount() == 2; }));
  for (Window* child : frame_.ChildWindows()) EXPECT_NE(child->Widget()->windowTitle(), first);
}

}  // namespace
}  // namespace veltrane
