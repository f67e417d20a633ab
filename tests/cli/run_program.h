#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace veltrane::testing {

struct ProgramRun {
  int exit_code = -1;      // -1 when it did not exit normally
  bool timed_out = false;  // killed because it ran past its time
  std::string out;
  std::string err;
};

// Runs `program` with `args`, standard input from /dev/null, and collects its two
// output streams. `stdout_path`, when given, receives standard output instead. With
// `interrupt_after_ms` of 0 or more the program gets `interrupt_signal` (SIGINT,
// Ctrl+C, unless told otherwise) that long after it was started. A program still running after
// `timeout_seconds` is killed: a hang fails its test instead of stopping the whole run.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& stdout_path = "", int interrupt_after_ms = -1,
                      int timeout_seconds = 120, int interrupt_signal = 2);

// The whole of the file at `path`, byte for byte; empty when it does not open.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace veltrane::testing
