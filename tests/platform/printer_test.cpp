/*
 * Checks a print job from the dialog to the finished PDF file. A test printout notes which pages
 * it was asked for, a prepared answer closes the print dialog, and a recorder catches message
 * boxes. Print() blocks until the job is over, so whatever has to happen during it is set up
 * beforehand, as a dialog answer or as a hook run on each page. The tests then compare the
 * outcome, the pages, the file and the state of the parent window. The last ones cover actions
 * held back during a job and the texts of the abort box.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <functional>
#include <vector>

#include "message_box_recorder.h"
#include "modal_helper.h"
#include "pdf_pages.h"
#include "platform/plain_window.h"
#include "platform/print_abort_dialog.h"
#include "platform/print_jobs.h"
#include "platform/printout.h"
#include "print_dialog_answer.h"
#include "temporary_home.h"

namespace veltrane {
namespace {

using testing::AnswerPrintDialog;
using testing::MessageBoxRecorder;
using testing::PdfPageCount;
using testing::PrintChoice;
using testing::PrintDialogSeen;
using testing::TemporaryHome;

// A printout of `pages` pages that writes "Page n" on each and records what the
// printing service asked of it.
class TestPrintout : public Printout {
 public:
  explicit TestPrintout(int pages, QString title = QString())
      : Printout(std::move(title)), pages_(pages) {}

  void SetPrintParams(DrawingSurface* surface, QSize page_size) override {
    // The base class must get the values too, since Surface() and PageSize(), used by the
    // printouts here, come from it.
    Printout::SetPrintParams(surface, page_size);
    Calls.push_back("layout");
    // A job may lay out more than once, so every size is kept and the last is the one in force.
    PageSizes.push_back(page_size);
  }
  bool GetDialogInfo(int& min_page, int& max_page) override {
    Calls.push_back("count");
    min_page = 1;
    max_page = pages_;
    return true;
  }
  bool HasPage(int page) override { return page <= pages_; }
  void PrintPage(int page) override {
    Pages.push_back(page);
    Surface()->TextOut(100, 100, QStringLiteral("Page %1").arg(page));
    // Called after the page is noted and written, so a hook that cancels on page 2 still finds 2
    // in Pages.
    if (OnPage) OnPage(page);
  }

  std::vector<const char*> Calls;
  std::vector<QSize> PageSizes;
  std::vector<int> Pages;
  std::function<void(int)> OnPage;

 private:
  int pages_;
};

// The parent window of the jobs: a top-level plain window.
struct Parent {
  Parent() { window.show(); }
  PlainWindow window{nullptr, QStringLiteral("Parent")};
};

// Gives null when no abort box is on screen, which is how a test tells that it has gone.
PrintAbortDialog* VisibleAbortBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<PrintAbortDialog*>(w); box != nullptr && box->isVisible())
      return box;
  return nullptr;
}

TEST(Printer, WithoutASystemPrinterPrintsToAPdfFileInTheHomeDirectory) {
  // Comes before the printer, so that the home directory in which the file is placed is the
  // temporary one.
  TemporaryHome home;
  Printer printer;
  ASSERT_TRUE(printer.PrintsToFile()) << "this test expects a machine without printers";
  EXPECT_EQ(printer.Name(), "PDF file");
  EXPECT_EQ(printer.Port(), home.File("map.pdf"));
}

TEST(Printer, LaysOutThenCountsThenPrintsEveryPageInPrinterPixels) {
  TemporaryHome home;
  Parent parent;
  Printer printer;
  TestPrintout printout(3);
  PrintDialogSeen seen;
  // The answer has to be waiting before Print() opens the dialog, or nothing would close it.
  AnswerPrintDialog(PrintChoice{}, &seen);
  MessageBoxRecorder boxes;
  EXPECT_EQ(printer.Print(&parent.window, printout), PrintOutcome::Printed);
  EXPECT_TRUE(seen.Shown);
  // The range on offer, 1 to 3, is what the printout gave in GetDialogInfo.
  EXPECT_EQ(seen.FirstPage, 1);
  EXPECT_EQ(seen.LastPage, 3);
  EXPECT_TRUE(seen.OffersFromTo);
  EXPECT_FALSE(seen.OffersOtherRanges);
  EXPECT_TRUE(seen.OffersCopies);
  EXPECT_TRUE(seen.OffersCollation);
  EXPECT_EQ(seen.File, home.File("map.pdf"));
  // The order of the first two matters, because the number of pages can depend on the page size.
  // More calls may follow them.
  ASSERT_GE(printout.Calls.size(), 2u);
  EXPECT_STREQ(printout.Calls[0], "layout");
  EXPECT_STREQ(printout.Calls[1], "count");
  EXPECT_EQ(printout.Pages, (std::vector<int>{1, 2, 3}));
  // The page at 300 pixels per inch, whatever the paper: a few thousand pixels high.
  ASSERT_FALSE(printout.PageSizes.empty());
  // At 300 pixels per inch a Letter page of 8.5 by 11 inches is 2550 by 3300, so these limits
  // leave room for margins and other common papers.
  EXPECT_GT(printout.PageSizes.back().height(), 2500);
  EXPECT_GT(printout.PageSizes.back().width(), 2000);
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_EQ(PdfPageCount(home.File("map.pdf")), 3);
  EXPECT_TRUE(parent.window.isEnabled());
}

TEST(Printer, PrintsTheRangeAndCopiesChosen) {
  struct Case {
    const char* name;
    PrintChoice choice;
    std::vector<int> pages;
  };
  // The values are cancel, first page, last page, copies, collated and file. A range of 0 to 0
  // leaves the one on offer, so all three pages.
  const std::vector<Case> cases = {
      {"page-two-only", {false, 2, 2, 1, true, {}}, {2}},
      {"pages-two-to-three", {false, 2, 3, 1, true, {}}, {2, 3}},
      {"two-collated-copies", {false, 0, 0, 2, true, {}}, {1, 2, 3, 1, 2, 3}},
      {"two-copies-not-collated", {false, 0, 0, 2, false, {}}, {1, 1, 2, 2, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryHome home;
    Parent parent;
    Printer printer;
    TestPrintout printout(3);
    // A copy, because the case is constant and the file lies in this round's home directory.
    PrintChoice choice = c.choice;
    choice.File = home.File(QStringLiteral("%1.pdf").arg(c.name));
    AnswerPrintDialog(choice);
    EXPECT_EQ(printer.Print(&parent.window, printout), PrintOutcome::Printed);
    // Copies are made by asking the printout for a page again: 3 pages twice are 6 calls and 6
    // pages in the file. Collated they run 1, 2, 3, 1, 2, 3, otherwise 1, 1, 2, 2, 3, 3.
    EXPECT_EQ(printout.Pages, c.pages);
    EXPECT_EQ(PdfPageCount(choice.File), static_cast<int>(c.pages.size()));
  }
}

TEST(Printer, ReverseOrderPrintsTheLastPageFirst) {
  struct Case {
    const char* name;
    int from, to;
    std::vector<int> pages;
  };
  // The order turns within the chosen range, so 2 to 3 gives 3, 2 and leaves page 1 out.
  const Case cases[] = {{"all", 0, 0, {3, 2, 1}}, {"pages-two-to-three", 2, 3, {3, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryHome home;
    Parent parent;
    Printer printer;
    TestPrintout printout(3);
    PrintChoice choice;
    choice.From = c.from;
    choice.To = c.to;
    // "Reverse" ticked in the dialog.
    choice.AfterAnswer = [&] { printer.Device().setPageOrder(QPrinter::LastPageFirst); };
    AnswerPrintDialog(choice);
    EXPECT_EQ(printer.Print(&parent.window, printout), PrintOutcome::Printed);
    EXPECT_EQ(printout.Pages, c.pages);
  }
}

TEST(Printer, PrintsAllThePagesOfThePaperChosenInTheDialog) {
  // Lines of 100 pixels: the page count follows the page height, as a map's does.
  class LinesPrintout : public TestPrintout {
   public:
    // The base's page count is not used, as both methods that read it are overridden.
    LinesPrintout() : TestPrintout(0) {}
    bool GetDialogInfo(int& min_page, int& max_page) override {
      min_page = 1;
      max_page = Count();
      return true;
    }
    bool HasPage(int page) override { return page <= Count(); }
    int Count() const {
      // A page less than 100 pixels high, such as one not laid out yet, counts as one line, which
      // keeps the division below from dividing by zero.
      const int per_page = std::max(PageSize().height() / 100, 1);
      // Rounds up so that a last, partly filled page counts. A height of 3300 holds 33 lines and
      // needs 332 / 33 = 10 pages; a height of 2550 holds 25 and needs 324 / 25 = 12.
      return (300 + per_page - 1) / per_page;
    }
  };
  TemporaryHome home;
  Parent parent;
  Printer printer;
  // Set beforehand so that the turn to landscape in the dialog is a real change, whatever the
  // default is.
  printer.Device().setPageOrientation(QPageLayout::Portrait);
  LinesPrintout printout;
  PrintChoice choice;
  // The paper turned in the dialog: fewer lines fit a page, so more pages are needed.
  choice.AfterAnswer = [&] { printer.Device().setPageOrientation(QPageLayout::Landscape); };
  AnswerPrintDialog(choice);
  EXPECT_EQ(printer.Print(&parent.window, printout), PrintOutcome::Printed);
  // Asked after the job, so it goes by the page size laid out last.
  const int needed = printout.Count();
  ASSERT_GT(needed, 0);
  std::vector<int> all(static_cast<std::size_t>(needed));
  for (int page = 1; page <= needed; ++page) all[static_cast<std::size_t>(page - 1)] = page;
  EXPECT_EQ(printout.Pages, all) << "every line printed, on the paper of the job";
}

TEST(Printer, StopsWhenThePrintoutHasNoNextPage) {
  // The dialog offers five pages, but the printout runs out after two.
  class ShortPrintout : public TestPrintout {
   public:
    ShortPrintout() : TestPrintout(5) {}
    // HasPage has the last word over the count given to the dialog: page 3 is refused, and the job
    // still counts as printed.
    bool HasPage(int page) override { return page <= 2; }
  };
  TemporaryHome home;
  Parent parent;
  Printer printer;
  ShortPrintout printout;
  AnswerPrintDialog(PrintChoice{});
  EXPECT_EQ(printer.Print(&parent.window, printout), PrintOutcome::Printed);
  EXPECT_EQ(printout.Pages, (std::vector<int>{1, 2}));
}

TEST(Printer, CancellingTheDialogPrintsNothingAndSaysNothing) {
  TemporaryHome home;
  Parent parent;
  Printer printer;
  TestPrintout printout(2);
  // The first value is the cancel flag; the rest keep their defaults.
  AnswerPrintDialog(PrintChoice{true});
  MessageBoxRecorder boxes;
  EXPECT_EQ(printer.Print(&parent.window, printout), PrintOutcome::DialogCancelled);
  EXPECT_TRUE(printout.Pages.empty());
  EXPECT_TRUE(boxes.Requests().empty());
  // The file must not be created before the dialog has been accepted.
  EXPECT_FALSE(QFile::exists(home.File("map.pdf")));
  EXPECT_TRUE(parent.window.isEnabled());
  EXPECT_FALSE(printer.Printing());
}

TEST(Printer, AfterTheDialogOrTheJobTheInputGoesBackToTheParent) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "dialog-cancelled" : "printed");
    TemporaryHome home;
    Parent parent;
    parent.window.activateWindow();
    // The parent has to be active before the job, so that the check at the end is about getting
    // the input back.
    ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &parent.window; }));
    Printer printer;
    TestPrintout printout(2);
    PrintChoice choice;
    choice.Cancel = cancel;
    AnswerPrintDialog(choice);
    printer.Print(&parent.window, printout);
    EXPECT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &parent.window; }))
        << "keys reach the window again, also where no window manager hands them back";
  }
}

TEST(Printer, DuringTheJobTheParentIsDisabledAndTheAbortBoxShown) {
  TemporaryHome home;
  Parent parent;
  Printer printer;
  TestPrintout printout(2, QStringLiteral("Club map"));
  // One entry for each page, so a parent enabled again between the pages would show up.
  std::vector<bool> enabled;
  QString title, where;
  printout.OnPage = [&](int) {
    enabled.push_back(parent.window.isEnabled());
    EXPECT_TRUE(PrintJobs::Running());
    EXPECT_TRUE(printer.Printing());
    // If no box is visible, both texts stay empty and the comparisons after the job fail.
    if (PrintAbortDialog* box = VisibleAbortBox()) {
      title = box->findChild<QLabel*>("title")->text();
      where = box->findChild<QLabel*>("printer")->text();
    }
  };
  AnswerPrintDialog(PrintChoice{});
  EXPECT_EQ(printer.Print(&parent.window, printout), PrintOutcome::Printed);
  EXPECT_EQ(enabled, (std::vector<bool>{false, false}));
  EXPECT_EQ(title, "Printing \"Club map\"");
  EXPECT_EQ(where, QStringLiteral("on PDF file (%1)").arg(home.File("map.pdf")));
  EXPECT_TRUE(parent.window.isEnabled());
  // The box, the running flag and the disabled parent belong to the job alone and must be gone
  // when Print() returns.
  EXPECT_EQ(VisibleAbortBox(), nullptr);
  EXPECT_FALSE(PrintJobs::Running());
}

TEST(Printer, CancelInTheAbortBoxStopsTheJobReportsItAndLeavesNoFile) {
  TemporaryHome home;
  Parent parent;
  Printer printer;
  TestPrintout printout(5);
  printout.OnPage = [&](int page) {
    // Clicked while page 2 is being printed: that page is finished, page 3 is not begun, and the
    // partly written file is removed.
    if (page == 2) testing::ClickButton(VisibleAbortBox(), QStringLiteral("Cancel"));
  };
  AnswerPrintDialog(PrintChoice{});
  MessageBoxRecorder boxes;
  EXPECT_EQ(printer.Print(&parent.window, printout), PrintOutcome::Cancelled);
  EXPECT_EQ(printout.Pages, (std::vector<int>{1, 2}));
  EXPECT_TRUE(boxes.Requests().empty()) << "the printer reports; its caller tells the user";
  EXPECT_FALSE(QFile::exists(home.File("map.pdf")));
  EXPECT_TRUE(parent.window.isEnabled());
}

TEST(Printer, AFileThatCannotBeWrittenIsReportedAsAFailedJob) {
  TemporaryHome home;
  Parent parent;
  Printer printer;
  TestPrintout printout(1);
  // The dialog itself refuses a file it cannot write; the directory goes after it.
  QDir(home.Path()).mkdir("gone");
  PrintChoice choice;
  choice.File = home.File("gone/map.pdf");
  // Runs between the dialog and the printing, so the path is good when it is accepted and gone
  // when the file is to be opened.
  choice.AfterAnswer = [&] { QDir(home.File("gone")).removeRecursively(); };
  AnswerPrintDialog(choice);
  MessageBoxRecorder boxes;
  EXPECT_EQ(printer.Print(&parent.window, printout), PrintOutcome::Failed);
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_TRUE(parent.window.isEnabled());
  EXPECT_FALSE(printer.Printing());
}

TEST(Printer, ASecondJobWhileOneRunsIsRefused) {
  TemporaryHome home;
  Parent parent;
  Printer first, second;
  TestPrintout outer(2), inner(1);
  // Starts with a value that the check below rejects, so a hook that never ran would be noticed.
  PrintOutcome inner_result = PrintOutcome::Printed;
  std::vector<MessageBoxRequest> inner_boxes;
  outer.OnPage = [&](int page) {
    // The second job is tried once, from inside the first. It has no prepared dialog answer,
    // because the refusal has to come before any dialog.
    if (page != 1) return;
    MessageBoxRecorder boxes;
    inner_result = second.Print(&parent.window, inner);
    // Copied out because the recorder ends with the hook.
    inner_boxes = boxes.Requests();
  };
  AnswerPrintDialog(PrintChoice{});
  EXPECT_EQ(first.Print(&parent.window, outer), PrintOutcome::Printed);
  EXPECT_EQ(inner_result, PrintOutcome::Busy);
  EXPECT_TRUE(inner.Pages.empty());
  EXPECT_TRUE(inner_boxes.empty()) << "refused without a dialog or a message";
  // The refused job must not disturb the running one, which goes on to its second page.
  EXPECT_EQ(outer.Pages, (std::vector<int>{1, 2}));
}

TEST(PrintJobs, ActionsHandedInDuringAJobRunAfterIt) {
  std::vector<int> ran;
  {
    // Counts as a running job until the closing brace.
    PrintJobs::Scope job;
    PrintJobs::WhenIdle([&] { ran.push_back(1); });
    PrintJobs::WhenIdle([&] { ran.push_back(2); });
    // Gives the event loop a chance to run the actions, which shows that they are held back by the
    // job and not merely queued.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.empty());
  }
  // The actions may run from the event loop once the job has ended, so they are waited for. They
  // keep the order in which they were handed in.
  EXPECT_TRUE(testing::WaitUntil([&] { return ran.size() == 2; }));
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // With no job running the action is carried out within the call: no events are processed before
  // the next line expects it.
  PrintJobs::WhenIdle([&] { ran.push_back(3); });
  EXPECT_EQ(ran.back(), 3);
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

TEST(PrintAbortDialogText, TitleAndPrinterOfMarkupAreShownAsTheyAre) {
  PrintAbortDialog box(nullptr, QStringLiteral("<b>map</b>"), QStringLiteral("<i>printer</i>"),
                       QStringLiteral("<img src=/x.png>"));
  for (const char* name : {"title", "printer"}) {
    auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr) << name;
    // By default a label guesses from the text whether it is markup, so names like these would
    // lose their tags or load a picture. The format has to be set to plain.
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
  }
  // The second line of the box reads "on", the printer's name, and then its port in brackets, each
  // letter for letter.
  EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("printer"))->text(),
            QStringLiteral("on <i>printer</i> (<img src=/x.png>)"));
}

}  // namespace
}  // namespace veltrane
