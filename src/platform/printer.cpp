#include "platform/printer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <functional>

#include "platform/fixed_size_dialog.h"
#include "platform/input_hand_back.h"
#include "platform/output_file_print_dialog.h"
#include "platform/painter_surface.h"
#include "platform/print_abort_dialog.h"
#include "platform/print_jobs.h"
#include "platform/printout.h"
#include "platform/window.h"
#include "platform/windows_directory.h"

namespace veltrane {
namespace {

// Shows the wait cursor while it lives.
class WaitCursor {
 public:
  explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor) {
    QApplication::setOverrideCursor(shape);
  }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Sets a flag for the lifetime of the object.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

QWidget* WidgetOf(Window* window) { return window != nullptr ? window->Widget() : nullptr; }

// The top-level window above `widget` that stays enabled while `widget` is
// disabled, or null: the abort box must not be disabled along with the window.
QWidget* AbortBoxOwner(QWidget* widget) {
  if (widget == nullptr) return nullptr;
  QWidget* top = widget->window();
  return top != widget ? top : nullptr;
}

}  // namespace

// One job on the device: the painter, the abort box, the disabled parent and
// the count of pages sent, released in the right order however the job ends.
class Printer::Job {
 public:
  enum class Outcome { Printed, Failed, Cancelled };

  Job(QPrinter& device, Window* parent, Printout& printout, const QString& name,
      const QString& port)
      : device_(device),
        parent_(parent),
        parent_widget_(WidgetOf(parent)),
        input_before_(parent_widget_),
        printout_(printout),
        abort_box_(
            new PrintAbortDialog(AbortBoxOwner(parent_widget_), printout.Title(), name, port)) {
    if (parent_ != nullptr) parent_->EnableWindow(false);
    abort_box_->show();
    QCoreApplication::processEvents();
  }

  ~Job() {
    if (painter_.isActive()) painter_.end();
    delete abort_box_;
    if (parent_widget_ != nullptr) {
      parent_->EnableWindow(true);
      input_before_.HandBack();
    }
  }

  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // Whether output was begun (a file printer's file created).
  bool Began() const { return began_; }

  // `choose` gives the ranges to print for the pages the printout has.
  Outcome Run(const std::function<std::vector<PageRange>(int, int)>& choose) {
    if (!painter_.begin(&device_)) return Outcome::Failed;
    began_ = true;
    PainterSurface surface(painter_);
    printout_.SetPrintParams(&surface, QSize(device_.width(), device_.height()));
    // The paper may have changed in the dialog: the pages are counted again on
    // the page of the job, so that "all" still means every page.
    int min_page = 1;
    int max_page = 1;
    printout_.GetDialogInfo(min_page, max_page);
    min_page = std::max(min_page, 1);
    max_page = std::max(max_page, min_page);
    const std::vector<PageRange> ranges = choose(min_page, max_page);
    printout_.BeginPrinting();
    // A device that makes copies itself has been told their number; others get
    // each copy drawn: collated as whole documents in turn, else page by page.
    const int copies = device_.supportsMultipleCopies() ? 1 : std::max(device_.copyCount(), 1);
    const bool collate = device_.collateCopies();
    bool going = true;
    if (collate) {
      for (int copy = 1; going && copy <= copies; ++copy) going = PrintDocument(ranges, 1, copy);
    } else {
      going = PrintDocument(ranges, copies, 1);
    }
    printout_.EndPrinting();
    if (abort_box_->Cancelled()) {
      device_.abort();
      return Outcome::Cancelled;
    }
    if (!going) return Outcome::Failed;
    if (!painter_.end() || device_.printerState() == QPrinter::Error) return Outcome::Failed;
    return Outcome::Printed;
  }

 private:
  // One document: each range from its first page on, while the printout has a
  // next page and the range goes on, each page `repeat` times. False when the
  // job is to stop.
  bool PrintDocument(const std::vector<PageRange>& ranges, int repeat, int copy) {
    if (ranges.empty()) return true;
    printout_.BeginDocument(ranges.front().From, ranges.back().To, copy);
    if (device_.pageOrder() == QPrinter::LastPageFirst) {
      const bool printed = PrintReversed(ranges, repeat);
      printout_.EndDocument();
      return printed;
    }
    bool going = true;
    for (const PageRange& range : ranges) {
      int page = range.From;
      while (going) {
        for (int r = 0; going && r < repeat; ++r) going = PrintPage(page);
        ++page;
        if (page > range.To || !printout_.HasPage(page)) break;
      }
      if (!going) break;
    }
    printout_.EndDocument();
    return going;
  }

  // The pages of the ranges from the last back to the first, each `repeat`
  // times; the next-page query looks forward only and is not asked.
  bool PrintReversed(const std::vector<PageRange>& ranges, int repeat) {
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
      for (int page = range->To; page >= range->From; --page)
        for (int r = 0; r < repeat; ++r)
          if (!PrintPage(page)) return false;
    return true;
  }

  bool PrintPage(int page) {
    if (pages_sent_ > 0 && !device_.newPage()) return false;
    abort_box_->SetPage(page);
    printout_.PrintPage(page);
    ++pages_sent_;
    QCoreApplication::processEvents();
    return !abort_box_->Cancelled() && device_.printerState() != QPrinter::Error;
  }

  QPrinter& device_;
  Window* parent_;
  QPointer<QWidget> parent_widget_;
  // Where the input was before the job: given back once the job is over.
  InputHandBack input_before_;
  Printout& printout_;
  PrintAbortDialog* abort_box_;
  QPainter painter_;
  int pages_sent_ = 0;
  bool began_ = false;
};

Printer::Printer() { Bind(); }

Printer::~Printer() = default;

QString Printer::DefaultPdfFile() {
  return QDir(GetWindowsDirectory()).filePath(QStringLiteral("map.pdf"));
}

void Printer::Bind() {
  const QPrinterInfo system_default = QPrinterInfo::defaultPrinter();
  if (!system_default.isNull()) {
    device_ = std::make_unique<QPrinter>(system_default, QPrinter::HighResolution);
  } else {
    device_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device_->setOutputFormat(QPrinter::PdfFormat);
    device_->setOutputFileName(DefaultPdfFile());
  }
  device_->setResolution(kResolution);
}

QString Printer::Name() const {
  return PrintsToFile() ? QStringLiteral("PDF file") : device_->printerName();
}

QString Printer::Port() const { return PrintsToFile() ? device_->outputFileName() : QString(); }

bool Printer::PrintsToFile() const { return device_->outputFormat() == QPrinter::PdfFormat; }

bool Printer::AskForPages(Window* parent, int min_page, int max_page) {
  device_->setPrintRange(QPrinter::AllPages);
  device_->setFromTo(0, 0);
  const InputHandBack input_before(WidgetOf(parent));
  OutputFilePrintDialog dialog(device_.get(), WidgetOf(parent));
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies);
  dialog.setMinMax(min_page, max_page);
  KeepDialogSize(&dialog);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  dialog.hide();
  input_before.HandBack();
  device_->setResolution(kResolution);
  return accepted;
}

std::vector<Printer::PageRange> Printer::ChosenPages(int min_page, int max_page) const {
  std::vector<PageRange> ranges;
  if (device_->printRange() == QPrinter::PageRange) {
    for (const QPageRanges::Range& r : device_->pageRanges().toRangeList()) {
      const int from = std::max(r.from, min_page);
      const int to = std::min(r.to, max_page);
      if (from <= to) ranges.push_back({from, to});
    }
    if (!ranges.empty()) return ranges;
  }
  ranges.push_back({min_page, max_page});
  return ranges;
}

PrintOutcome Printer::Print(Window* parent, Printout& printout) {
  // One job at a time: a second one, started while the first lets messages
  // through, would hold the first up and could write to the same file.
  if (PrintJobs::Running()) return PrintOutcome::Busy;
  if (!device_->isValid()) Bind();
  int min_page = 1;
  int max_page = 1;
  bool show_dialog = true;
  {
    // The layout step before the dialog measures on an image of the printer's
    // resolution; the job lays the printout out again on the printer itself.
    WaitCursor wait;
    QImage measure(1, 1, QImage::Format_RGB32);
    // The device's own resolution: a printer may keep its own instead of ours.
    const int dots_per_meter = qRound(device_->resolution() / 0.0254);
    measure.setDotsPerMeterX(dots_per_meter);
    measure.setDotsPerMeterY(dots_per_meter);
    QPainter painter(&measure);
    PainterSurface surface(painter);
    printout.SetPrintParams(&surface, QSize(device_->width(), device_->height()));
    show_dialog = printout.GetDialogInfo(min_page, max_page);
    min_page = std::max(min_page, 1);
    max_page = std::max(max_page, min_page);
  }
  if (show_dialog && !AskForPages(parent, min_page, max_page)) return PrintOutcome::DialogCancelled;
  if (!show_dialog) device_->setPrintRange(QPrinter::AllPages);

  Job::Outcome outcome;
  bool began = false;
  {
    PrintJobs::Scope running;
    FlagScope busy(printing_);
    WaitCursor busy_cursor(Qt::BusyCursor);
    Job job(*device_, parent, printout, Name(), Port());
    outcome = job.Run([this](int first, int last) { return ChosenPages(first, last); });
    began = job.Began();
  }
  if (outcome == Job::Outcome::Printed) return PrintOutcome::Printed;
  // A file printer's half-written output is no document: it goes.
  if (began && PrintsToFile() && !device_->outputFileName().isEmpty())
    QFile::remove(device_->outputFileName());
  return outcome == Job::Outcome::Cancelled ? PrintOutcome::Cancelled : PrintOutcome::Failed;
}

}  // namespace veltrane
