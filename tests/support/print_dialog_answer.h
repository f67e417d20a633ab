#pragma once

#include <QString>
#include <functional>

namespace veltrane::testing {

// How a test answers the print dialog.
struct PrintChoice {
  bool Cancel = false;
  // Pages from / to; 0 keeps "Print all".
  int From = 0;
  int To = 0;
  int Copies = 1;
  bool Collate = true;
  // The PDF file to print to; empty keeps the one the dialog shows.
  QString File;
  // Runs once the dialog has been answered, before the job starts.
  std::function<void()> AfterAnswer;
};

// What the test saw in the print dialog before it answered.
struct PrintDialogSeen {
  bool Shown = false;
  QString PrinterName;  // the printer chosen in the dialog's list
  QString File;         // the output file shown, for a file printer
  int FirstPage = 0;    // the range the page boxes allow
  int LastPage = 0;
  // The ranges offered besides "Print all": "Pages from" and any others.
  bool OffersFromTo = false;
  bool OffersOtherRanges = false;
  bool OffersCopies = false;
  bool OffersCollation = false;
};

// Answers the next print dialog (see AnswerNextModal) with `choice`: sets its
// range, copies, collation and file, then presses Print or Cancel. Fills `seen`
// (which must outlive the dialog) when given.
void AnswerPrintDialog(const PrintChoice& choice, PrintDialogSeen* seen = nullptr);

}  // namespace veltrane::testing
