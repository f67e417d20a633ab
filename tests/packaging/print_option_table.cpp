// Prints veltrane-map's table of options, one a line: its name, its short name and
// the name of its value, separated by tabs (empty where it has none), so that the
// checks of the manual page and the completion read the table the usage is made from.

#include <cstdio>
#include <string>

#include "cli/cli_options.h"

int main() {
  for (const veltrane::CliOptionSpec& option : veltrane::CliOptionTable()) {
    const std::string line = std::string(option.Name) + '\t' + std::string(option.ShortName) +
                             '\t' + std::string(option.ValueName) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}
