/*
 * Runs dialogs made from named templates and checks their controls, the result of a modal run,
 * their place on the screen and the report when a template is missing. ExecDialog returns only
 * once the dialog has ended, so a test that must act on the open dialog first leaves a function
 * with AnswerNextModal. The value given to EndDialog comes back as the result of ExecDialog.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "message_box_recorder.h"
#include "modal_helper.h"
#include "platform/application.h"
#include "platform/mdi_frame.h"
#include "platform/message_box.h"
#include "platform/resources.h"

namespace veltrane {
namespace {

// The New Map dialog's template, run bare: its buttons end it with their ids.
class TemplateDialog : public Dialog {
 public:
  explicit TemplateDialog(const QString& name) : TemplateDialog(nullptr, name) {}
  TemplateDialog(Window* parent, const QString& name) : Dialog(parent, name) {
    OnControl(101, [this] { EndDialog(101); });
    // Cancel ends the dialog with IDCANCEL, the same result as the Escape key gives.
    OnControl(102, [this] { EndDialog(IDCANCEL); });
  }
};

TEST(Dialog, ControlsOfTheTemplateAreFoundByTheirIds) {
  TemplateDialog dialog(QStringLiteral("NEWMAPDLG"));
  // The controls are there once the constructor has returned; neither Create nor a modal run is
  // needed to look them up.
  ASSERT_EQ(dialog.Status(), kWindowOk);
  EXPECT_EQ(dialog.windowTitle(), "New Map");
  for (int id : {103, 104, 105, 106})
    EXPECT_NE(qobject_cast<QLineEdit*>(dialog.Control(id)), nullptr) << id;
  auto* draw = qobject_cast<QPushButton*>(dialog.Control(101));
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->text(), "Draw Map");
  EXPECT_TRUE(draw->isDefault());
  EXPECT_EQ(qobject_cast<QPushButton*>(dialog.Control(102))->text(), "Cancel");
  EXPECT_EQ(dialog.Control(999), nullptr);
}

TEST(Dialog, ExecDialogReturnsWhatTheButtonEndedItWith) {
  Application app(QStringLiteral("Test"));
  testing::AnswerNextModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<Dialog*>(modal);
    // A failed ASSERT leaves this lambda alone and not the test, so the button would then not be
    // pressed.
    ASSERT_NE(dialog, nullptr);
    qobject_cast<QLineEdit*>(dialog->Control(103))->setText(QStringLiteral("index.htm"));
    testing::ClickButton(modal, QStringLiteral("Draw Map"));
  });
  // The name is in mixed case here and must find the same template as NEWMAPDLG.
  EXPECT_EQ(app.ExecDialog(new TemplateDialog(QStringLiteral("NewMapDlg"))), 101);
}

TEST(Dialog, EscapeCancels) {
  Application app(QStringLiteral("Test"));
  testing::AnswerNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  EXPECT_EQ(app.ExecDialog(new TemplateDialog(QStringLiteral("NEWMAPDLG"))), IDCANCEL);
}

TEST(Dialog, StandsAtItsPlaceInTheOwnersClientAreaBelowTheMenuBar) {
  // The template's position counts from the top-left corner of the owner's
  // client area, which lies below the menu bar.
  MdiFrame frame(QStringLiteral("Owner"), resources::LoadMenu(QStringLiteral("MENU_1")).value());
  ASSERT_EQ(frame.Create(), kWindowOk);
  frame.setGeometry(40, 60, 800, 600);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  // The client area's origin is read after the frame is exposed, since its place and the menu
  // bar's height are settled only then.
  const QPoint client = frame.centralWidget()->mapToGlobal(QPoint(0, 0));
  ASSERT_GT(client.y(), frame.mapToGlobal(QPoint(0, 0)).y()) << "the frame has a menu bar";

  auto* dialog = new TemplateDialog(&frame, QStringLiteral("NEWMAPDLG"));
  ASSERT_EQ(dialog->Create(), kWindowOk);
  // Place is in dialog units, so it goes through the dialog's own conversion before it is compared
  // with pixels.
  const QRect place = dialog->DialogUnitsToPixels(dialog->Template().Place);
  EXPECT_EQ(dialog->pos(), client + place.topLeft());
  EXPECT_EQ(dialog->size(), place.size());
  // Deleted while the frame it was made for still exists.
  delete dialog;
}

TEST(Dialog, MissingTemplateIsReportedAsAWindowThatCannotBeMade) {
  Application app(QStringLiteral("Test"));
  testing::MessageBoxRecorder boxes(IDYES);
  // The recorder answers the question with yes, and the result is still IDCANCEL because there is
  // no dialog to run.
  EXPECT_EQ(app.ExecDialog(new TemplateDialog(QStringLiteral("NOSUCHDLG"))), IDCANCEL);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].Text,
            QStringLiteral("Error code = %1. Continue?").arg(kErrorMissingResource));
  EXPECT_EQ(boxes.Requests()[0].Caption, "Application Error");
}

}  // namespace
}  // namespace veltrane
