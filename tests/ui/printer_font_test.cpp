#include "ui/print/printer_font.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "modal_helper.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/resources.h"
#include "ui/frame/main_frame.h"

namespace veltrane {
namespace {

// The application is a member, so it exists before SetUp builds the frame and is destroyed only
// after TearDown has deleted it.
class PrinterFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ =
        new MainFrame(QStringLiteral("Veltrane"), *resources::LoadMenu(QStringLiteral("MENU_1")));
  }
  void TearDown() override { delete frame_; }

  // Chooses Select Printer Font on the frame and lets `answer` work the dialog;
  // returns the font the dialog opened on.
  QFont RunDialog(std::function<void(QFontDialog*)> answer) {
    QFont opened_on;
    // The answer must be in place before the command is routed, because the command does not
    // return until its dialog is closed. That also keeps the captured references to locals valid
    // while the answer runs.
    testing::AnswerNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFontDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      // Read before the answer runs, since the answer may select another font.
      opened_on = dialog->currentFont();
      answer(dialog);
    });
    const int answered = testing::AnsweredCount();
    EXPECT_TRUE(frame_->RouteCommand(CM_PRINTERFONT));
    // Without this count a command that opened no dialog would go unnoticed and a default QFont
    // would be returned.
    EXPECT_EQ(testing::AnsweredCount(), answered + 1);
    return opened_on;
  }

  Application app_{QStringLiteral("Veltrane")};
  MainFrame* frame_ = nullptr;
};

TEST_F(PrinterFontTest, FrameConstructionSetsTheDefaults) {
  const LogFont& f = PrinterFont;
  EXPECT_EQ(f.Height, 18);
  EXPECT_EQ(f.Width, 12);
  EXPECT_EQ(f.Escapement, 0);
  EXPECT_EQ(f.Orientation, 0);
  EXPECT_EQ(f.Weight, 0);
  EXPECT_EQ(f.Italic, 0);
  EXPECT_EQ(f.Underline, 0);
  EXPECT_EQ(f.StrikeOut, 0);
  EXPECT_EQ(f.CharSet, 255);
  EXPECT_EQ(f.OutPrecision, 0);
  EXPECT_EQ(f.ClipPrecision, 2);
  EXPECT_EQ(f.Quality, 0);
  EXPECT_EQ(f.PitchAndFamily, 1);
  EXPECT_EQ(f.FaceName, "Terminal");
  EXPECT_EQ(f, DefaultPrinterFont());
}

TEST_F(PrinterFontTest, CancellingLeavesThePrinterFontUnchanged) {
  const LogFont before = PrinterFont;
  RunDialog([](QFontDialog* dialog) {
    // Another font is selected before the dialog is rejected, so a command that took the selection
    // regardless would be caught.
    dialog->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 20));
    dialog->reject();
  });
  EXPECT_EQ(PrinterFont, before);
}

TEST_F(PrinterFontTest, ConfirmingReplacesThePrinterFontAsAWhole) {
  QFont chosen(QStringLiteral("DejaVu Sans Mono"));
  chosen.setPixelSize(30);
  chosen.setBold(true);
  chosen.setItalic(true);
  RunDialog([&](QFontDialog* dialog) {
    dialog->setCurrentFont(chosen);
    dialog->accept();
  });
  EXPECT_EQ(PrinterFont.FaceName, "DejaVu Sans Mono");
  EXPECT_EQ(PrinterFont.Weight, 700);
  EXPECT_EQ(PrinterFont.Italic, 1);
  // The 30 pixels set above are the font's em size, while Height is that of the whole character
  // cell, which is at least as large here.
  EXPECT_GE(PrinterFont.Height, 30);
  EXPECT_NE(PrinterFont.Width, 12);
  // Nothing of the defaults stays behind: the character set is the chosen font's.
  EXPECT_NE(PrinterFont.CharSet, OEM_CHARSET);
  // The low two bits hold the pitch; the mask removes the font family kept in the upper bits.
  EXPECT_EQ(PrinterFont.PitchAndFamily & 0x03, FIXED_PITCH);
}

TEST_F(PrinterFontTest, DialogDoesNotOpenOnTheCurrentPrinterFont) {
  // The global is made clearly different from the defaults so that a dialog opened on it would be
  // recognised by family, style or size.
  PrinterFont.FaceName = QStringLiteral("DejaVu Serif");
  PrinterFont.Italic = 1;
  PrinterFont.Height = 40;
  const QFont opened_on = RunDialog([](QFontDialog* dialog) { dialog->reject(); });
  // It opens on the dialog's own first choice, whatever the printer font is.
  const QFont own_choice = QFontDialog().currentFont();
  EXPECT_EQ(opened_on.family(), own_choice.family());
  EXPECT_EQ(opened_on.styleName(), own_choice.styleName());
  EXPECT_EQ(opened_on.pointSize(), own_choice.pointSize());
  EXPECT_NE(opened_on.family(), "DejaVu Serif");
}

TEST_F(PrinterFontTest, DialogOffersNoEffectsAndNoWritingSystem) {
  // Only the face, its style and its size are chosen: no Strikeout or Underline
  // box, no writing system list, and no label of one.
  QStringList shown;
  RunDialog([&shown](QFontDialog* dialog) {
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
      if (!widget->isVisibleTo(dialog)) continue;
      if (qobject_cast<QCheckBox*>(widget) != nullptr ||
          qobject_cast<QComboBox*>(widget) != nullptr)
        shown << widget->metaObject()->className();
      if (auto* box = qobject_cast<QGroupBox*>(widget)) shown << box->title();
      if (auto* label = qobject_cast<QLabel*>(widget)) shown << label->text();
    }
    dialog->reject();
  });
  EXPECT_FALSE(shown.contains(QStringLiteral("QCheckBox")));
  EXPECT_FALSE(shown.contains(QStringLiteral("QComboBox")));
  EXPECT_FALSE(shown.contains(QStringLiteral("Effects")));
  EXPECT_FALSE(shown.contains(QStringLiteral("Wr&iting System")));
  EXPECT_TRUE(shown.contains(QStringLiteral("Sample"))) << "the rest of the dialog stays";
}

TEST_F(PrinterFontTest, SampleKeepsTheHeightOfItsTextWithoutTheEffectsBox) {
  // The sample shares its row with the hidden Effects box: it must not shrink
  // to nothing, or the chosen font is never seen.
  int sample_height = -1;
  int text_height = 0;
  RunDialog([&](QFontDialog* dialog) {
    for (QGroupBox* box : dialog->findChildren<QGroupBox*>()) {
      if (box->title() != QStringLiteral("Sample")) continue;
      for (QLineEdit* edit : box->findChildren<QLineEdit*>()) {
        sample_height = edit->height();
        text_height = edit->fontMetrics().height();
      }
    }
    dialog->reject();
  });
  EXPECT_GE(sample_height, text_height);
  EXPECT_GT(text_height, 0);
}

}  // namespace
}  // namespace veltrane
