#pragma once

#include <csignal>

namespace veltrane {

// The number of the first SIGINT (Ctrl+C) or SIGTERM that came, 0 before one
// came; never cleared. The handler sets CancelRequested too (a lock-free atomic), so
// that the crawl stops wherever it is, also where no progress is shown and nothing
// pumps; as a map made after the signal clears CancelRequested, the terminal progress
// copies this flag into it each time the crawl calls it (per node, and per byte read
// while it draws its line).
extern volatile std::sig_atomic_t InterruptRequested;

// Makes the first SIGINT or SIGTERM set InterruptRequested (the crawl stops and
// what was found is still written); the handler then gives both signals back to
// their default, so a second one ends the program at once.
void InstallInterruptHandler();

// The exit code of a program that a signal ended: 128 and the signal's number
// (130 for SIGINT, 143 for SIGTERM), as the shell reports it.
constexpr int ExitCodeOfSignal(int signal_number) { return 128 + signal_number; }

}  // namespace veltrane
