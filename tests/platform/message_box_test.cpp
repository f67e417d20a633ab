/*
 * Checks that the message box offers the right buttons and returns the matching answer for OK,
 * Cancel and the Escape key.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include "modal_helper.h"

namespace veltrane {
namespace {

TEST(MessageBox, OkCancelOffersBothAndEscapeIsCancel) {
  struct Case {
    const char* name;
    const char* button;  // clicked; Escape when null
    int answer;
  };
  for (const Case& c : {Case{"ok", "OK", IDOK}, Case{"cancel", "Cancel", IDCANCEL},
                        Case{"escape", nullptr, IDCANCEL}}) {
    SCOPED_TRACE(c.name);
    QStringList buttons;
    // Arranged before the call, because MessageBox returns only when the box has been closed.
    testing::AnswerNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      // The "&" marks the access key and is not part of the wording.
      for (QAbstractButton* button : box->buttons()) buttons << button->text().remove('&');
      if (c.button != nullptr) {
        testing::ClickButton(box, c.button);
      } else {
        QTest::keyClick(box, Qt::Key_Escape);
      }
    });
    EXPECT_EQ(MessageBox("The map file will be 101 MB. Save it?", "Save Map", MB_OKCANCEL),
              c.answer);
    // The order of the buttons differs between desktops, so it is not compared.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "OK"}));
  }
}

}  // namespace
}  // namespace veltrane
