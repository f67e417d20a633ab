#pragma once

#include <string>
#include <vector>

namespace veltrane::bench {

// What a finished child process used, as the system accounts it.
struct ChildUse {
  double CpuSeconds = -1;   // user and system time; -1 when it could not be started
  double WallSeconds = -1;  // from its start to its end
  int ExitStatus = -1;
};

// Runs `argv` (the program first) as a child process with its standard output and
// error thrown away, waits for it, and tells what it used.
ChildUse RunChild(const std::vector<std::string>& argv);

}  // namespace veltrane::bench
