#include "ui/print_map_command.h"

#include <QString>

#include "platform/printer.h"
#include "ui/map_printout.h"
#include "ui/print_line_list.h"

namespace veltrane {

bool PrintMapCommand(SiteMap& map, Printer& printer, Window* window) {
  PrintLineList lines(100, 10);
  AddMapLines(map, lines);
  // The printout goes before the lines it refers to.
  MapPrintout printout(QString(), lines);
  return printer.Print(window, printout);
}

}  // namespace veltrane
