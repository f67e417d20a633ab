#pragma once

namespace veltrane {

class Printer;
class SiteMap;
class Window;

// The Print Map command: turns `map` into print lines in one walk, prints them
// on `printer` with `window` as the job's parent, then releases the printout,
// its font and the lines. While a job runs, the printer refuses another with a
// message. Returns whether the job printed.
bool PrintMapCommand(SiteMap& map, Printer& printer, Window* window);

}  // namespace veltrane
