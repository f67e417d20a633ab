#include "ui/new_map_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "modal_helper.h"
#include "platform/application.h"
#include "ui/new_map_fields.h"

namespace veltrane {
namespace {

using testing::AnswerNextModal;
using testing::ClickButton;

// Each test starts from the fields of a fresh program.
class NewMapDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(&NewMapFields, 0, sizeof NewMapFields); }
  void TearDown() override { std::memset(&NewMapFields, 0, sizeof NewMapFields); }

  // Runs the dialog modally, `answer` acting on it once it is up; returns its result.
  int Run(std::function<void(NewMapDialog&)> answer) {
    AnswerNextModal([answer](QWidget* modal) {
      auto* dialog = dynamic_cast<NewMapDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      answer(*dialog);
    });
    return application_.ExecDialog(new NewMapDialog(nullptr));
  }

  // The four edit boxes' texts as the dialog shows them.
  static QStringList Shown(NewMapDialog& dialog) {
    QStringList texts;
    for (int id = 103; id <= 106; ++id) texts << dialog.Edit(id)->text();
    return texts;
  }

  static void Type(NewMapDialog& dialog, int id, const QString& text) {
    dialog.Edit(id)->clear();
    QTest::keyClicks(dialog.Edit(id), text);
  }

  Application application_{QStringLiteral("test")};
};

TEST_F(NewMapDialogTest, IsBuiltFromTheTableInTemplateOrder) {
  NewMapDialog dialog(nullptr);
  ASSERT_EQ(dialog.Status(), kWindowOk);
  EXPECT_EQ(dialog.windowTitle(), "New Map");
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint) << "no system menu";
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);

  struct Expected {
    int id;
    const char* kind;
    const char* text;
    QRect units;
  };
  const Expected controls[] = {
      {103, "edit", "", {12, 23, 140, 12}},
      {104, "edit", "", {12, 52, 140, 12}},
      {105, "edit", "", {12, 80, 140, 12}},
      {106, "edit", "", {12, 110, 140, 12}},
      {107, "check", "Read pages as &HTML5", {12, 127, 140, 12}},
      {101, "button", "Draw Map", {17, 144, 36, 14}},
      {102, "button", "Cancel", {113, 144, 36, 14}},
  };
  for (const Expected& c : controls) {
    QWidget* control = dialog.Control(c.id);
    ASSERT_NE(control, nullptr) << c.id;
    EXPECT_EQ(control->geometry(), dialog.DialogUnitsToPixels(c.units)) << c.id;
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      EXPECT_EQ(std::string(c.kind), "check");
      EXPECT_EQ(box->text(), c.text);
      EXPECT_FALSE(box->isChecked()) << "cleared the first time";
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_EQ(std::string(c.kind), "button");
      EXPECT_EQ(button->text(), c.text);
    } else {
      EXPECT_EQ(std::string(c.kind), "edit") << c.id;
      EXPECT_EQ(qobject_cast<QLineEdit*>(control)->maxLength(), 61);
    }
  }
  EXPECT_TRUE(qobject_cast<QPushButton*>(dialog.Control(101))->isDefault());
  EXPECT_FALSE(qobject_cast<QPushButton*>(dialog.Control(102))->isDefault());

  QStringList labels;
  for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  EXPECT_EQ(labels, QStringList({"Home Page File Name :", "Base Directory :", "Site Address :",
                                 "Server Type :"}));

  // Tab goes through the boxes and buttons in template order and round again.
  QWidget* expected_order[] = {dialog.Control(103), dialog.Control(104), dialog.Control(105),
                               dialog.Control(106), dialog.Control(107), dialog.Control(101),
                               dialog.Control(102), dialog.Control(103)};
  QWidget* widget = expected_order[0];
  for (int i = 1; i < 8; ++i) {
    widget = widget->nextInFocusChain();
    while (!(widget->focusPolicy() & Qt::TabFocus)) widget = widget->nextInFocusChain();
    EXPECT_EQ(widget, expected_order[i]) << "tab stop " << i;
  }
}

TEST_F(NewMapDialogTest, HtmlBoxLiesInTheBandBetweenServerTypeAndTheButtons) {
  // The box of ours takes the free band: the dialog keeps its size and no
  // control of the template is covered.
  NewMapDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(), kWindowOk);
  EXPECT_EQ(dialog.size(), dialog.DialogUnitsToPixels(dialog.Template().Place).size());
  const QRect box = dialog.ReadAsHtml5Box()->geometry();
  EXPECT_GE(box.top(), dialog.Control(106)->geometry().bottom() + 1);
  EXPECT_LE(box.bottom(), dialog.Control(101)->geometry().top() - 1);
  EXPECT_LE(box.right(), dialog.width());
  for (QWidget* other : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (other != dialog.ReadAsHtml5Box() && other->isWidgetType())
      EXPECT_FALSE(box.intersects(other->geometry())) << other->metaObject()->className();
  EXPECT_LT(dialog.ReadAsHtml5Box()->sizeHint().width(), box.width()) << "its text fits";
}

TEST_F(NewMapDialogTest, HtmlBoxIsRememberedByDrawMapAndNotByCancel) {
  // Each step sees the state the last Draw Map left, clicks the box to the
  // step's state and ends the dialog.
  const struct {
    const char* name;
    bool set;
    const char* button;
    bool remembered;
  } steps[] = {
      {"set-and-drawn", true, "Draw Map", true},
      {"cleared-and-cancelled", false, "Cancel", true},
      {"cleared-by-escape", false, nullptr, true},
      {"cleared-and-drawn", false, "Draw Map", false},
  };
  bool shown = false;
  for (const auto& step : steps) {
    Run([&](NewMapDialog& dialog) {
      QCheckBox* box = dialog.ReadAsHtml5Box();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->isChecked(), shown) << step.name;
      if (box->isChecked() != step.set) QTest::mouseClick(box, Qt::LeftButton);
      EXPECT_EQ(box->isChecked(), step.set) << step.name;
      if (step.button != nullptr)
        ClickButton(&dialog, step.button);
      else
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(NewMapFields.ReadPagesAsHtml5, step.remembered) << step.name;
    shown = step.remembered;
  }
}

TEST_F(NewMapDialogTest, UsesATenPointTimesFontOrTheClosestOne) {
  NewMapDialog dialog(nullptr);
  EXPECT_EQ(dialog.font().family(), "Times New Roman");
  EXPECT_EQ(dialog.font().pointSize(), 10);
  EXPECT_FALSE(QFontInfo(dialog.font()).fixedPitch()) << "a proportional face stands in";
}

TEST_F(NewMapDialogTest, LabelsAndButtonTextsFitTheirControls) {
  // Dialog units follow the letters' average width, so a stand-in face that is
  // wider than the template's own gives wider controls, not clipped texts.
  NewMapDialog dialog(nullptr);
  for (QLabel* label : dialog.findChildren<QLabel*>())
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
        << label->text().toStdString();
  for (int id : {101, 102}) {
    auto* button = qobject_cast<QPushButton*>(dialog.Control(id));
    EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width())
        << button->text().toStdString();
  }
}

TEST_F(NewMapDialogTest, DrawMapKeepsTheFieldsForTheNextDialogAndCancelCopiesNothing) {
  int result = Run([](NewMapDialog& dialog) {
    EXPECT_EQ(Shown(dialog), QStringList({"", "", "", ""})) << "empty the first time";
    Type(dialog, 103, "index.htm");
    Type(dialog, 104, "C:\\SITE");
    Type(dialog, 105, "www.club.org");
    Type(dialog, 106, "http");
    ClickButton(&dialog, "Draw Map");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(FieldText(NewMapFields.HomePageFileName), "index.htm");
  EXPECT_EQ(FieldText(NewMapFields.BaseDirectory), "C:\\SITE");
  EXPECT_EQ(FieldText(NewMapFields.SiteAddress), "www.club.org");
  EXPECT_EQ(FieldText(NewMapFields.ServerType), "http");

  result = Run([](NewMapDialog& dialog) {
    EXPECT_EQ(Shown(dialog), QStringList({"index.htm", "C:\\SITE", "www.club.org", "http"}));
    Type(dialog, 103, "other.htm");
    ClickButton(&dialog, "Cancel");
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(FieldText(NewMapFields.HomePageFileName), "index.htm") << "Cancel copies nothing";

  result = Run([](NewMapDialog& dialog) {
    EXPECT_EQ(Shown(dialog), QStringList({"index.htm", "C:\\SITE", "www.club.org", "http"}))
        << "the last Draw Map's values, also after a Cancel";
    Type(dialog, 104, "");
    QTest::keyClick(dialog.Edit(104), Qt::Key_Escape);
  });
  EXPECT_EQ(result, 2) << "Escape is Cancel";
  EXPECT_EQ(FieldText(NewMapFields.BaseDirectory), "C:\\SITE");
}

TEST_F(NewMapDialogTest, EnterIsDrawMapAndEmptyFieldsAreAccepted) {
  SetField(NewMapFields.SiteAddress, "www.club.org");
  const int result = Run([](NewMapDialog& dialog) {
    Type(dialog, 105, "");
    Type(dialog, 103, "home.htm");
    QTest::keyClick(dialog.Edit(103), Qt::Key_Return);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(FieldText(NewMapFields.HomePageFileName), "home.htm");
  EXPECT_EQ(FieldText(NewMapFields.SiteAddress), "") << "not validated";
}

TEST_F(NewMapDialogTest, EnterPressesTheFocusedButtonElseDrawMap) {
  // As in any dialog: a push button that has the focus is the one Enter presses;
  // from an edit box Enter presses the default button, Draw Map.
  struct Case {
    const char* name;
    int focus_id;
    int result;
  };
  const Case cases[] = {
      {"edit-box", NewMapDialog::kBaseDirectoryId, NewMapDialog::kDrawMapResult},
      {"draw-map", NewMapDialog::kDrawMapId, NewMapDialog::kDrawMapResult},
      {"cancel", NewMapDialog::kCancelId, NewMapDialog::kCancelResult},
  };
  for (const Case& c : cases) {
    std::memset(&NewMapFields, 0, sizeof NewMapFields);
    const int result = Run([&c](NewMapDialog& dialog) {
      Type(dialog, NewMapDialog::kHomePageId, "index.htm");
      QWidget* focus = dialog.Control(c.focus_id);
      focus->setFocus(Qt::TabFocusReason);
      QTest::keyClick(focus, Qt::Key_Return);
    });
    EXPECT_EQ(result, c.result) << c.name;
    const bool copied = FieldText(NewMapFields.HomePageFileName) == "index.htm";
    EXPECT_EQ(copied, c.result == NewMapDialog::kDrawMapResult) << c.name;
  }
}

TEST_F(NewMapDialogTest, TypingStopsWhenTheBoxIsFullOrAtTheFieldSize) {
  NewMapDialog dialog(nullptr);
  dialog.show();
  QLineEdit* edit = dialog.Edit(106);
  QTest::keyClicks(edit, QString(70, QLatin1Char('i')));
  const int narrow = static_cast<int>(edit->text().size());
  edit->clear();
  QTest::keyClicks(edit, QString(70, QLatin1Char('W')));
  const int wide = static_cast<int>(edit->text().size());
  EXPECT_LT(wide, narrow) << "the box does not scroll: wide letters fill it sooner";
  EXPECT_GT(wide, 5);
  EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());

  // In a box wide enough, the field's 61 bytes are the limit; a character of two
  // bytes counts twice.
  QLineEdit* roomy = dialog.Edit(103);
  roomy->resize(3000, roomy->height());
  QTest::keyClicks(roomy, QString(70, QLatin1Char('a')));
  EXPECT_EQ(roomy->text().size(), 61);
  roomy->clear();
  for (int i = 0; i < 70; ++i) roomy->insert(QString(QChar(0xE9)));
  EXPECT_EQ(roomy->text().size(), 30);
}

}  // namespace
}  // namespace veltrane
