// Prints veltrane-map's table of options, one a line: its name, its short name and
// the name of its value, separated by tabs (empty where it has none), so that the
// checks of the manual page and the completion read the table the usage is made from.
// With --formats, the names --format takes from the table of map formats instead.

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/cli_options.h"
#include "report/map_formats.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--formats") {
    for (const veltrane::MapFormatEntry& format : veltrane::kMapFormats) {
      if (format.CommandLineName.empty()) continue;
      const std::string line = std::string(format.CommandLineName) + '\n';
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return 0;
  }
  for (const veltrane::CliOptionSpec& option : veltrane::CliOptionTable()) {
    const std::string line = std::string(option.Name) + '\t' + std::string(option.ShortName) +
                             '\t' + std::string(option.ValueName) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}
