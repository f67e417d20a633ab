/*
 * Checks the New Map dialog: its layout, its keyboard handling, the values it remembers and the
 * 61-byte limit of its edit boxes. Layout and paste tests build a dialog directly, while the
 * others run it modally through Run or NewMapDialog::Ask, with the answer armed beforehand because
 * the call blocks until the dialog ends. Draw Map copies the boxes into the global NewMapFields,
 * and the next dialog starts from them; Cancel and Escape leave them alone. Tests that loop over
 * cases which fill these fields reset the globals each time, unless carrying them over is the
 * point.
 */
#include "ui/new_map/new_map_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "modal_helper.h"
#include "platform/application.h"
#include "platform/beep.h"
#include "program_globals.h"
#include "ui/new_map/new_map_fields.h"

namespace veltrane {
namespace {

using testing::AnswerNextModal;
using testing::ClickButton;

// Each test starts from the fields of a fresh program.
class NewMapDialogTest : public ::testing::Test {
 protected:
  // Runs the dialog modally, `answer` acting on it once it is up; returns its result.
  int Run(std::function<void(NewMapDialog&)> answer) {
    // Armed before the dialog exists, since ExecDialog returns only when the dialog has ended. The
    // callback therefore has to end it, by a button or a key.
    AnswerNextModal([answer](QWidget* modal) {
      auto* dialog = dynamic_cast<NewMapDialog*>(modal);
      // ASSERT leaves only this lambda, not the test, and the cast must succeed before the answer
      // gets its reference.
      ASSERT_NE(dialog, nullptr);
      answer(*dialog);
    });
    // The result is 1 for Draw Map and 2 for Cancel or Escape. The dialog is not touched after
    // this call, so values from its boxes have to be read inside the answer.
    return application_.ExecDialog(new NewMapDialog(nullptr));
  }

  // The four edit boxes' texts as the dialog shows them.
  static QStringList Shown(NewMapDialog& dialog) {
    QStringList texts;
    // In order: home page, base directory, site address and server type.
    for (int id = 103; id <= 106; ++id) texts << dialog.Edit(id)->text();
    return texts;
  }

  // Clears the box first, as it may show the value of the last Draw Map. An empty text therefore
  // just empties the box. QTest::keyClicks is meant for plain Latin text; TypeText below handles
  // other characters.
  static void Type(NewMapDialog& dialog, int id, const QString& text) {
    dialog.Edit(id)->clear();
    QTest::keyClicks(dialog.Edit(id), text);
  }

  Application application_{QStringLiteral("test")};
};

// Types `text` into `widget` a character at a time, as keys that carry it.
void TypeText(QWidget* widget, const QString& text) {
  // Adds to what the widget already holds, at its cursor. A character outside the basic plane is
  // two QChars and must go out as one key event, or the box would get half a surrogate pair.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
    const QString character = text.mid(i, length);
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, character, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, character, Qt::NoModifier);
    // Skips the second half of a pair; for a single QChar this adds 0 and the loop's own step is
    // enough.
    i += length - 1;
  }
}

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
  // Positions are left, top, width and height in dialog units, which are turned into pixels
  // through the dialog's font before they are compared.
  const Expected controls[] = {
      {103, "edit", "", {12, 23, 140, 12}},
      {104, "edit", "", {12, 52, 140, 12}},
      {105, "edit", "", {12, 80, 140, 12}},
      {106, "edit", "", {12, 110, 140, 12}},
      {107, "check", "Read pages as &HTML5", {12, 123, 150, 10}},
      {108, "check", "Check &offsite links (uses the network)", {12, 133, 150, 10}},
      {101, "button", "Draw Map", {17, 144, 36, 14}},
      {102, "button", "Cancel", {113, 144, 36, 14}},
  };
  for (const Expected& c : controls) {
    QWidget* control = dialog.Control(c.id);
    ASSERT_NE(control, nullptr) << c.id;
    EXPECT_EQ(control->geometry(), dialog.DialogUnitsToPixels(c.units)) << c.id;
    // The class of the real widget picks the branch, and the branch is then checked against the
    // kind in the table. A control that is neither a check box nor a button must be a line edit.
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      EXPECT_EQ(std::string(c.kind), "check");
      EXPECT_EQ(box->text(), c.text);
      EXPECT_FALSE(box->isChecked()) << "cleared the first time";
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_EQ(std::string(c.kind), "button");
      EXPECT_EQ(button->text(), c.text);
    } else {
      EXPECT_EQ(std::string(c.kind), "edit") << c.id;
      EXPECT_NE(qobject_cast<QLineEdit*>(control), nullptr) << c.id;
    }
  }
  EXPECT_TRUE(qobject_cast<QPushButton*>(dialog.Control(101))->isDefault());
  EXPECT_FALSE(qobject_cast<QPushButton*>(dialog.Control(102))->isDefault());

  QStringList labels;
  // The children are listed in the order they were created, so this checks the order of the labels
  // as well as their texts.
  for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  EXPECT_EQ(labels, QStringList({"Home Page File Name :", "Base Directory :", "Site Address :",
                                 "Server Type :"}));

  // Tab goes through the boxes and buttons in template order and round again.
  QWidget* expected_order[] = {dialog.Control(103), dialog.Control(104), dialog.Control(105),
                               dialog.Control(106), dialog.Control(107), dialog.Control(108),
                               dialog.Control(101), dialog.Control(102), dialog.Control(103)};
  QWidget* widget = expected_order[0];
  for (int i = 1; i < 9; ++i) {
    // The focus chain also holds widgets that Tab does not stop at, such as labels, so these are
    // passed over. Eight steps lead from 103 through the other seven controls and back to 103.
    widget = widget->nextInFocusChain();
    while (!(widget->focusPolicy() & Qt::TabFocus)) widget = widget->nextInFocusChain();
    EXPECT_EQ(widget, expected_order[i]) << "tab stop " << i;
  }
}

TEST_F(NewMapDialogTest, OurBoxesLieInTheBandBetweenServerTypeAndTheButtons) {
  // The boxes of ours take the free band: the dialog keeps its size and no
  // control of the template is covered.
  NewMapDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(), kWindowOk);
  EXPECT_EQ(dialog.size(), dialog.DialogUnitsToPixels(dialog.Template().Place).size());
  for (QCheckBox* ours : {dialog.ReadAsHtml5Box(), dialog.CheckOffsiteBox()}) {
    ASSERT_NE(ours, nullptr);
    const QRect box = ours->geometry();
    // QRect::bottom is the last row inside the rectangle, so the row after it is the first free
    // one. In units, the server type box ends at 110 + 12 = 122 and the first check box starts at
    // 123.
    EXPECT_GE(box.top(), dialog.Control(106)->geometry().bottom() + 1)
        << ours->text().toStdString();
    // The second check box covers units 133 to 143 and the buttons start at 144, so a taller box
    // or a third one would not fit here.
    EXPECT_LE(box.bottom(), dialog.Control(101)->geometry().top() - 1)
        << ours->text().toStdString();
    EXPECT_LE(box.right(), dialog.width());
    // Only direct children are compared, because their geometry is in the same coordinates as the
    // box. The other check box is among them, so the two must not overlap either.
    for (QWidget* other : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (other != ours && other->isWidgetType())
        EXPECT_FALSE(box.intersects(other->geometry()))
            << ours->text().toStdString() << " " << other->metaObject()->className();
    EXPECT_LT(ours->sizeHint().width(), box.width()) << "its text fits";
  }
}

TEST_F(NewMapDialogTest, OurBoxesAreRememberedByDrawMapAndNotByCancel) {
  // Each step sees the state the last Draw Map left, clicks each box to the
  // step's state and ends the dialog. The offsite box goes the other way round.
  const struct {
    const char* name;
    // The state wanted for the HTML5 box; the offsite box is set to the opposite. A mix-up of the
    // two fields would therefore fail.
    bool set;
    // Null means that the dialog is ended with Escape.
    const char* button;
    bool remembered;
  } steps[] = {
      {"set-and-drawn", true, "Draw Map", true},
      {"cleared-and-cancelled", false, "Cancel", true},
      {"cleared-by-escape", false, nullptr, true},
      {"cleared-and-drawn", false, "Draw Map", false},
  };
  bool shown = false;
  bool first_shown = false;  // both boxes are cleared the first time
  for (const auto& step : steps) {
    Run([&](NewMapDialog& dialog) {
      QCheckBox* box = dialog.ReadAsHtml5Box();
      QCheckBox* offsite = dialog.CheckOffsiteBox();
      ASSERT_NE(box, nullptr);
      ASSERT_NE(offsite, nullptr);
      EXPECT_EQ(box->isChecked(), shown) << step.name;
      // In the first dialog both boxes are clear. After that the offsite box is the opposite of
      // the HTML5 one, as the last Draw Map left it.
      EXPECT_EQ(offsite->isChecked(), !shown && first_shown) << step.name;
      if (box->isChecked() != step.set) QTest::mouseClick(box, Qt::LeftButton);
      // Clicks when the offsite box equals the step's state, since it has to end up different. In
      // the second step both are false, so it is clicked to true, and Cancel then has a change to
      // throw away.
      if (offsite->isChecked() == step.set) QTest::mouseClick(offsite, Qt::LeftButton);
      EXPECT_EQ(box->isChecked(), step.set) << step.name;
      EXPECT_EQ(offsite->isChecked(), !step.set) << step.name;
      if (step.button != nullptr)
        ClickButton(&dialog, step.button);
      else
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(NewMapFields.ReadPagesAsHtml5, step.remembered) << step.name;
    EXPECT_EQ(NewMapFields.CheckOffsiteLinks, !step.remembered) << step.name;
    first_shown = true;
    // The next dialog must show what was remembered, not what was clicked: after the cancelled
    // second step that is still true.
    shown = step.remembered;
  }
}

TEST_F(NewMapDialogTest, UsesATenPointTimesFontOrTheClosestOne) {
  NewMapDialog dialog(nullptr);
  // The font keeps the name that was asked for even where the face is not installed. QFontInfo
  // below describes the face really used.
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
    // Strictly less, unlike the labels, because a button also draws a frame around its text.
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
  // Stored as typed. The final backslash that a map's base directory has is not added by the
  // dialog.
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
    // Empties the box, so that the field would be blank if Escape copied anything.
    Type(dialog, 104, "");
    QTest::keyClick(dialog.Edit(104), Qt::Key_Escape);
  });
  EXPECT_EQ(result, 2) << "Escape is Cancel";
  EXPECT_EQ(FieldText(NewMapFields.BaseDirectory), "C:\\SITE");
}

TEST_F(NewMapDialogTest, AskGivesTheFieldsDrawMapTookAndNothingAfterCancel) {
  AnswerNextModal([](QWidget* modal) {
    auto& dialog = *dynamic_cast<NewMapDialog*>(modal);
    Type(dialog, 103, "index.htm");
    Type(dialog, 104, "/srv/site");
    // Set directly, without a click; the offsite box is left alone to show that each box fills its
    // own field.
    dialog.ReadAsHtml5Box()->setChecked(true);
    ClickButton(&dialog, "Draw Map");
  });
  // Holds a record of its own, so it can be read after the dialog has ended. Ask gives an empty
  // optional for Cancel, where ExecDialog gives 2.
  const std::optional<NewMapFieldsRecord> drawn = NewMapDialog::Ask(nullptr);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_EQ(FieldText(drawn->HomePageFileName), "index.htm");
  EXPECT_EQ(FieldText(drawn->BaseDirectory), "/srv/site");
  EXPECT_EQ(FieldText(drawn->SiteAddress), "");
  EXPECT_TRUE(drawn->ReadPagesAsHtml5);
  EXPECT_FALSE(drawn->CheckOffsiteLinks);

  AnswerNextModal([](QWidget* modal) {
    auto& dialog = *dynamic_cast<NewMapDialog*>(modal);
    EXPECT_EQ(Shown(dialog), QStringList({"index.htm", "/srv/site", "", ""})) << "kept";
    Type(dialog, 103, "other.htm");
    ClickButton(&dialog, "Cancel");
  });
  EXPECT_FALSE(NewMapDialog::Ask(nullptr).has_value());
  EXPECT_EQ(FieldText(NewMapFields.HomePageFileName), "index.htm") << "Cancel takes nothing";
}

TEST_F(NewMapDialogTest, EnterIsDrawMapAndEmptyFieldsAreAccepted) {
  // Fills the field beforehand so that the empty box has something to overwrite; otherwise an
  // address that was not copied would look the same as an empty one.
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
    // The cases before the Cancel one store index.htm. Without the reset it would still be there
    // and count as copied.
    testing::ResetProgramGlobals();
    const int result = Run([&c](NewMapDialog& dialog) {
      Type(dialog, NewMapDialog::kHomePageId, "index.htm");
      QWidget* focus = dialog.Control(c.focus_id);
      // The focus moves after the typing, so that the key press goes to the control under test and
      // not to the home page box.
      focus->setFocus(Qt::TabFocusReason);
      QTest::keyClick(focus, Qt::Key_Return);
    });
    EXPECT_EQ(result, c.result) << c.name;
    // Ties the result to its effect: the field is filled exactly when the result is that of Draw
    // Map.
    const bool copied = FieldText(NewMapFields.HomePageFileName) == "index.htm";
    EXPECT_EQ(copied, c.result == NewMapDialog::kDrawMapResult) << c.name;
  }
}

// Counts the beeps while it lives.
class BeepCounter {
 public:
  BeepCounter() {
    // SetBeepHook hands back the hook it replaces, which is kept for the destructor. The new hook
    // holds this object's address, so the counter must stay where it is and be taken out before it
    // goes.
    previous_ = SetBeepHook([this] { ++beeps_; });
  }
  ~BeepCounter() { SetBeepHook(previous_); }
  int Beeps() const { return beeps_; }

 private:
  int beeps_ = 0;
  BeepHook previous_;
};

TEST_F(NewMapDialogTest, EachBoxScrollsAndTakesTheFieldsSixtyOneBytesOfWhatWasTyped) {
  const QString long_path =
      QStringLiteral("/srv/www/club/a/very/long/base/directory/name/that/keeps/going/and/going/on");
  struct Case {
    const char* name;
    int id;
    QString typed;
    QString kept;
  };
  // The limit counts UTF-8 bytes, not width on screen: 70 narrow or 70 wide letters both keep 61.
  // Forty accented letters are 80 bytes; thirty take 60, and one more would make 62, so thirty
  // stay.
  const Case cases[] = {
      {"narrow-letters", NewMapDialog::kServerTypeId, QString(70, QLatin1Char('i')),
       QString(61, QLatin1Char('i'))},
      {"wide-letters", NewMapDialog::kServerTypeId, QString(70, QLatin1Char('W')),
       QString(61, QLatin1Char('W'))},
      {"a-long-base-directory", NewMapDialog::kBaseDirectoryId, long_path, long_path.left(61)},
      {"a-home-page-of-wide-and-narrow-letters", NewMapDialog::kHomePageId,
       QStringLiteral("WWWWWWWWWWMMMMMMMMMMabcdefghijabcdefghijabcdefghijabcdefghij123456789f"),
       QStringLiteral("WWWWWWWWWWMMMMMMMMMMabcdefghijabcdefghijabcdefghijabcdefghij1")},
      {"two-byte-letters-count-twice", NewMapDialog::kSiteAddressId, QString(40, QChar(0xE9)),
       QString(30, QChar(0xE9))},
      {"exactly-sixty-one", NewMapDialog::kSiteAddressId, QString(61, QLatin1Char('x')),
       QString(61, QLatin1Char('x'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the fields, so that each box starts blank and the typed text gets the full 61 bytes.
    testing::ResetProgramGlobals();
    BeepCounter beeps;
    QString shown;
    EXPECT_EQ(Run([&](NewMapDialog& dialog) {
                TypeText(dialog.Edit(c.id), c.typed);
                // Read before the button is clicked, while the dialog and its box still exist.
                shown = dialog.Edit(c.id)->text();
                ClickButton(&dialog, QStringLiteral("Draw Map"));
              }),
              NewMapDialog::kDrawMapResult);
    EXPECT_EQ(shown, c.kept) << "a prefix of what was typed, as long as the field allows";
    const char* field = c.id == NewMapDialog::kHomePageId        ? NewMapFields.HomePageFileName
                        : c.id == NewMapDialog::kBaseDirectoryId ? NewMapFields.BaseDirectory
                        : c.id == NewMapDialog::kSiteAddressId   ? NewMapFields.SiteAddress
                                                                 : NewMapFields.ServerType;
    EXPECT_EQ(QString::fromUtf8(field), c.kept);
    // Each character here is one QChar and one key, so the difference in length is the number of
    // keys refused: 70 typed and 61 kept give 9 beeps.
    EXPECT_EQ(beeps.Beeps(), static_cast<int>(c.typed.size() - c.kept.size()))
        << "every key refused beeps, and no key taken does";
  }
}

TEST_F(NewMapDialogTest, APasteIsCutAtTheFieldNeverInsideACharacter) {
  struct Case {
    const char* name;
    QString before;  // in the box, the cursor at its end
    QString pasted;
    QString kept;
    bool beep;
  };
  const QString e = QString(QChar(0xE9));                    // two bytes
  const QString clef = QString::fromUcs4(U"\U0001D11E", 1);  // four bytes, a surrogate pair
  // The limit is 61 bytes: 50 letters leave room for 11 of the 20 pasted. After 60 a two-byte
  // letter would make 62 and is left out, after 59 one fits exactly, and after 58 a four-byte
  // letter would again make 62.
  const Case cases[] = {
      {"fits-whole", QStringLiteral("/srv/"), QStringLiteral("www/club"),
       QStringLiteral("/srv/www/club"), false},
      {"cut-at-61-bytes", QString(50, QLatin1Char('a')), QString(20, QLatin1Char('b')),
       QString(50, QLatin1Char('a')) + QString(11, QLatin1Char('b')), true},
      {"two-byte-letter-not-split", QString(60, QLatin1Char('a')), e + e,
       QString(60, QLatin1Char('a')), true},
      {"two-byte-letter-that-fits", QString(59, QLatin1Char('a')), e + e,
       QString(59, QLatin1Char('a')) + e, true},
      {"four-byte-letter-not-split", QString(58, QLatin1Char('a')), clef,
       QString(58, QLatin1Char('a')), true},
      {"full-box-takes-nothing", QString(61, QLatin1Char('a')), QStringLiteral("b"),
       QString(61, QLatin1Char('a')), true},
  };
  NewMapDialog dialog(nullptr);
  dialog.show();
  QLineEdit* edit = dialog.Edit(NewMapDialog::kBaseDirectoryId);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->setText(c.before);
    // Puts the cursor at the end without selecting anything, as a selection would be replaced by
    // the paste and make room.
    edit->end(false);
    QApplication::clipboard()->setText(c.pasted);
    // Created after the box is filled, so that only beeps from the paste are counted.
    BeepCounter beeps;
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), c.kept);
    // Only whether it beeped is checked, not how often: one paste can lose several characters.
    EXPECT_EQ(beeps.Beeps() > 0, c.beep);
  }
}

TEST_F(NewMapDialogTest, AKeyTypedInsideAFullBoxInsertsNothing) {
  NewMapDialog dialog(nullptr);
  dialog.show();
  QLineEdit* edit = dialog.Edit(NewMapDialog::kHomePageId);
  // 30 + 31 letters fill the 61 bytes exactly.
  const QString full = QString(30, QLatin1Char('a')) + QString(31, QLatin1Char('z'));
  edit->setText(full);
  // In the middle, at the border between the two letters, so that pushing out the last z or
  // overwriting the next one would change the text.
  edit->setCursorPosition(30);
  BeepCounter beeps;
  TypeText(edit, QStringLiteral("MM"));
  EXPECT_EQ(edit->text(), full);
  EXPECT_EQ(beeps.Beeps(), 2);
  // Over a selection, the text typed takes the selection's room.
  edit->setSelection(0, 3);
  // The first letter replaces the three selected, leaving 59 bytes; y and z bring it back to 61,
  // and w is refused.
  TypeText(edit, QStringLiteral("xyzw"));
  EXPECT_EQ(edit->text(), QStringLiteral("xyz") + full.mid(3));
}

TEST_F(NewMapDialogTest, AFieldShownLongerThanItsBytesCanBeEditedDown) {
  // 61 bytes that are no UTF-8, shown as 61 code page 437 characters of three
  // bytes each.
  std::memset(NewMapFields.BaseDirectory, '\xB3', 61);
  // Fills the field to its limit, with the null right behind the last byte.
  NewMapFields.BaseDirectory[61] = '\0';
  QString shown;
  Run([&](NewMapDialog& dialog) {
    QLineEdit* edit = dialog.Edit(NewMapDialog::kBaseDirectoryId);
    edit->end(false);
    // The 61 characters shown would take 183 bytes in UTF-8, and 180 after one deletion. That is
    // still far over the limit, so a box that refused every text above 61 bytes could not be
    // shortened at all.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    shown = edit->text();
    ClickButton(&dialog, QStringLiteral("Cancel"));
  });
  // B3 is the vertical line U+2502 in code page 437. Two of the 61 are deleted, which leaves 59.
  EXPECT_EQ(shown, QString(59, QChar(0x2502)));
}

}  // namespace
}  // namespace veltrane
