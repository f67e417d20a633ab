// veltrane-map: maps the links of a site on disk from the command line.

#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>

#include "cli/cli_options.h"
#include "cli/interrupt.h"
#include "cli/map_command.h"
#include "cli/map_kept_to_exit.h"

int main(int argc, char** argv) {
  using namespace veltrane;
  const CliParse parse = ParseCliOptions(argc, argv);
  switch (parse.Request) {
    case CliRequest::Help:
      std::fwrite(CliUsage().data(), 1, CliUsage().size(), stdout);
      return std::fflush(stdout) == 0 ? kExitMapped : kExitNotWritten;
    case CliRequest::Version:
      std::fputs("veltrane-map (Veltrane) " VELTRANE_VERSION "\n", stdout);
      return std::fflush(stdout) == 0 ? kExitMapped : kExitNotWritten;
    case CliRequest::UsageError:
      std::fprintf(stderr, "veltrane-map: %s\n", parse.Error.c_str());
      std::fwrite(kCliTryHelp.data(), 1, kCliTryHelp.size(), stderr);
      return kExitUsage;
    case CliRequest::Run:
      break;
  }
  InstallInterruptHandler();
  const bool show_progress = !parse.Options.Quiet && ::isatty(STDERR_FILENO) == 1;
  try {
    // The map's memory goes back with the process.
    MapKeptToExit kept;
    return RunMapCommand(parse.Options, show_progress, kept);
  } catch (const std::bad_alloc&) {
    // A page of millions of links can hold more nodes than memory does.
    static const char kMessage[] = "veltrane-map: out of memory; no map was written\n";
    if (::write(STDERR_FILENO, kMessage, sizeof kMessage - 1) < 0) return kExitNoMemory;
    return kExitNoMemory;
  }
}
