// Where the input goes when a window of the program that had it goes away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "modal_helper.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/mdi_frame.h"
#include "platform/message_box.h"
#include "platform/plain_window.h"
#include "platform/resources.h"
#include "ui/print/printer_font.h"

namespace veltrane {
namespace {

// The main frame, made, shown and holding the input.
class ActiveFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new MdiFrame(QStringLiteral("Frame"), *resources::LoadMenu(QStringLiteral("MENU_1")));
    application_.SetMainWindow(frame_);
    ASSERT_TRUE(application_.MakeWindow(frame_));
    frame_->show();
    frame_->activateWindow();
    ASSERT_TRUE(testing::WaitUntil([this] { return QApplication::activeWindow() == frame_; }));
  }

  Application application_{QStringLiteral("Test")};
  MdiFrame* frame_ = nullptr;
};

TEST_F(ActiveFrame, InputComesBackToTheFrameWhenAModalWindowCloses) {
  // Without a window manager nobody else gives the input back: the keyboard
  // would be dead until the user clicks the frame.
  struct Case {
    const char* name;
    std::function<void(MdiFrame&)> run_modal;
  };
  const Case cases[] = {
      {"message-box",
       [](MdiFrame& frame) {
         testing::AnswerNextModal([](QWidget* box) { testing::ClickButton(box, "OK"); });
         MessageBox(QStringLiteral("Text"), QStringLiteral("Error"), MB_OK, &frame);
       }},
      {"template-dialog",
       [](MdiFrame& frame) {
         testing::AnswerNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
         Application::Current()->ExecDialog(new Dialog(&frame, QStringLiteral("NEWMAPDLG")));
       }},
      {"printer-font-cancelled",
       [](MdiFrame& frame) {
         testing::AnswerNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
         SelectPrinterFont(&frame);
       }},
      {"printer-font-confirmed",
       [](MdiFrame& frame) {
         testing::AnswerNextModal([](QWidget* dialog) { testing::ClickButton(dialog, "OK"); });
         SelectPrinterFont(&frame);
       }},
  };
  for (const Case& c : cases) {
    c.run_modal(*frame_);
    EXPECT_TRUE(testing::WaitUntil([this] { return QApplication::activeWindow() == frame_; }, 1000))
        << c.name;
  }
}

TEST_F(ActiveFrame, AModalWindowThatFollowsKeepsTheInput) {
  // A box shown as soon as the previous window has gone must not lose the input
  // to the frame.
  testing::AnswerNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  Application::Current()->ExecDialog(new Dialog(frame_, QStringLiteral("NEWMAPDLG")));
  QWidget* box_seen = nullptr;
  bool box_had_input = false;
  testing::AnswerNextModal([&](QWidget* box) {
    box_seen = box;
    testing::WaitUntil([box] { return QApplication::activeWindow() == box; }, 1000);
    QTest::qWait(50);
    box_had_input = QApplication::activeWindow() == box;
    testing::ClickButton(box, "OK");
  });
  MessageBox(QStringLiteral("Text"), QStringLiteral("Error"), MB_OK, frame_);
  ASSERT_NE(box_seen, nullptr);
  EXPECT_TRUE(box_had_input);
}

TEST_F(ActiveFrame, APopupMadeRightAfterADialogKeepsTheInput) {
  // The progress window of a crawl follows the New Map dialog at once.
  PlainWindow* popup = nullptr;
  testing::AnswerNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  Application::Current()->ExecDialog(new Dialog(frame_, QStringLiteral("NEWMAPDLG")));
  popup = new PlainWindow(frame_, QString());
  popup->SetMdiChild(false);
  popup->setGeometry(105, 140, 450, 200);
  ASSERT_TRUE(application_.MakeWindow(popup));
  QTest::qWait(50);
  EXPECT_EQ(QApplication::activeWindow(), popup);
  delete popup;
}

}  // namespace
}  // namespace veltrane
