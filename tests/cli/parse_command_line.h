#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace veltrane::testing {

// Parses `args` as veltrane-map's command line would hand them over, the
// program's name first.
inline CliParse ParseCommandLine(std::vector<std::string> args) {
  args.insert(args.begin(), "veltrane-map");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseCliOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace veltrane::testing
