/*
 * Prints a map as a single job and then reports how it ended. The lines and the printout live only
 * as long as the job, and the outcome is carried out of their scope to choose the message and the
 * return value.
 */
#include "ui/print/print_map_command.h"

#include <QString>

#include "platform/message_box.h"
#include "platform/window.h"
#include "ui/print/map_printout.h"
#include "ui/print/print_line_list.h"

namespace veltrane {

bool PrintMapCommand(const SiteMap& map, Printer& printer, Window* window) {
  PrintOutcome outcome;
  {
    // This block ends before the outcome is shown, so the lines and the printout are already freed
    // while the message box waits for the user.
    PrintLineList lines(100, 10);
    AddMapLines(map, lines);
    // The printout goes before the lines it refers to.
    MapPrintout printout(QString(), lines);
    outcome = printer.Print(window, printout);
  }
  ShowPrintOutcome(outcome, printer, window);
  return outcome == PrintOutcome::Printed;
}

void ShowPrintOutcome(PrintOutcome outcome, const Printer& printer, Window* window) {
  QString text;
  switch (outcome) {
    case PrintOutcome::Printed:
    case PrintOutcome::DialogCancelled:
      // Returns before the message box.
      return;
    case PrintOutcome::Cancelled:
      text = QStringLiteral("Printing was cancelled.");
      break;
    case PrintOutcome::Failed:
      text = QStringLiteral("The document could not be printed on %1.").arg(printer.Name());
      break;
    case PrintOutcome::Busy:
      text = QStringLiteral("Another document is being printed. Try again when it is done.");
      break;
  }
  MessageBox(text, QStringLiteral("Printing"), MB_OK,
             window != nullptr ? window->Widget() : nullptr);
}

}  // namespace veltrane
