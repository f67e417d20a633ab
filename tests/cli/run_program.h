#pragma once

#include <string>
#include <vector>

namespace veltrane::testing {

struct ProgramRun {
  int exit_code = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args`, standard input from /dev/null, and collects its two
// output streams. `stdout_path`, when given, receives standard output instead.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& stdout_path = "");

}  // namespace veltrane::testing
