#pragma once

#include <QString>
#include <memory>
#include <vector>

class QPrinter;

namespace veltrane {

class Printout;
class PrintAbortDialog;
class Window;

// What became of a print job. The printer shows no message of its own: whoever
// asked for the job tells the user.
enum class PrintOutcome {
  // Every page was printed.
  Printed,
  // The print dialog was cancelled; nothing was printed.
  DialogCancelled,
  // The job was cancelled in the abort box.
  Cancelled,
  // The printer or the output file failed.
  Failed,
  // Another job was in progress; nothing was printed.
  Busy,
};

// A printer and the jobs printed on it. It binds the system's default printer
// and, where the system has none, a PDF file printer writing to map.pdf in the
// home directory (the print dialog can choose another file), so that printing
// always produces something. Printer pixels are 1/300 inch on either.
//
// Print runs one job: the printout's layout step with the page size in printer
// pixels, its page count, the print dialog (all pages or pages from/to within
// the page count, copies, collation, reverse order), then, with a modeless abort
// box shown and the parent window disabled, the pages, counted again on the
// paper of the job; between pages it lets the program's messages through. A
// failed or cancelled job leaves no output file behind.
class Printer {
 public:
  Printer();
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Prints `printout`; `parent` (may be null) is disabled during the job and
  // owns the dialogs. One job runs at a time, on any printer: while one runs,
  // another is refused (Busy) without a dialog.
  PrintOutcome Print(Window* parent, Printout& printout);

  // Whether a job on this printer is in progress.
  bool Printing() const { return printing_; }
  // The printer's name; "PDF file" for a PDF file printer.
  QString Name() const;
  // Where the output goes: the file of a PDF file printer, else empty.
  QString Port() const;
  bool PrintsToFile() const;
  // The Qt printer underneath, for settings such as the output file.
  QPrinter& Device() { return *device_; }

  // The file a PDF file printer writes to unless told otherwise.
  static QString DefaultPdfFile();
  // Printer pixels per inch.
  static constexpr int kResolution = 300;

 private:
  struct PageRange {
    int From;
    int To;
  };
  class Job;

  void Bind();
  bool AskForPages(Window* parent, int min_page, int max_page);
  std::vector<PageRange> ChosenPages(int min_page, int max_page) const;

  std::unique_ptr<QPrinter> device_;
  bool printing_ = false;
};

}  // namespace veltrane
