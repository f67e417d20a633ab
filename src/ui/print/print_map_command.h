#pragma once

#include "platform/printer.h"

namespace veltrane {

class SiteMap;
class Window;

// The Print Map command: turns `map` into print lines in one walk, prints them
// on `printer` with `window` as the job's parent, then releases the printout,
// its font and the lines, and tells the user what became of a job that did not
// print (ShowPrintOutcome). Returns whether the job printed.
bool PrintMapCommand(const SiteMap& map, Printer& printer, Window* window);

// Tells the user what became of a job on `printer` in a message box captioned
// "Printing" with an OK button only, owned by `window`: "Printing was
// cancelled.", "The document could not be printed on <printer's name>." or, when
// another job was running, "Another document is being printed. Try again when it
// is done." A job that printed, or whose dialog was cancelled, shows nothing.
void ShowPrintOutcome(PrintOutcome outcome, const Printer& printer, Window* window);

}  // namespace veltrane
