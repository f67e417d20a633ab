#include "cli/map_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "cli/base_dir.h"
#include "cli/terminal_progress.h"
#include "crawl/site_crawl.h"
#include "mapfile/map_file_writer.h"
#include "mapfile/map_text_style.h"
#include "mapfile/map_text_writer.h"
#include "mapfile/output_buffer.h"
#include "model/link_address.h"
#include "model/site_map.h"

namespace veltrane {
namespace {

void PrintLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The writer's failures go to standard error; its success is not announced, so
// that standard error holds the counts line alone.
class StderrMessages : public MapFileMessages {
 public:
  void Show(std::string_view text, std::string_view caption) override {
    if (caption == "Error") PrintLine(text);
  }
};

std::string CountsLine(const SiteMap& map) {
  return std::to_string(map.LinkCount) + " links, " + std::to_string(map.MissingCount) +
         " missing, " + std::to_string(map.CircularCount) + " circular, " +
         std::to_string(map.OffsiteCount) + " offsite";
}

// The text of the New Map command's message for a tree without links.
Str255 NoLinksText(const SiteMap& map, const LinkAddress& home) {
  Str255 text("The file \"");
  text.Append(map.BaseDir.View());
  text.Append(home.Path.View());
  text.Append("\"");
  text.Append(" does not");
  text.Append(" exist or has no links.");
  return text;
}

int WriteToStandardOutput(SiteMap& map) {
  OutputBuffer out(STDOUT_FILENO);
  MapTextWriter(kTerminalStyle).Write(map, out);
  if (out.Flush()) return kExitMapped;
  PrintLine(std::string("Could not write the map to standard output: ") +
            std::strerror(out.Error()));
  return kExitNotWritten;
}

}  // namespace

int RunMapCommand(const CliOptions& options, bool show_progress) {
  SiteMap map;
  map.BaseDir = FormBaseDir(options.BaseDir);
  LinkAddress home;
  home.Host = options.Host;
  home.Scheme = options.Scheme;
  home.Path = options.Home;
  const CrawlProgressFactory make_progress = [&map, show_progress](const Str255&) {
    return std::make_unique<TerminalProgress>(map, STDERR_FILENO, show_progress);
  };
  SiteCrawl(map, home, make_progress);

  PrintLine(CountsLine(map));
  if (map.LinkCount <= 1) {
    PrintLine(NoLinksText(map, home).View());
    return kExitNoLinks;
  }
  if (options.NoMap) return kExitMapped;
  if (options.WriteFile) {
    StderrMessages messages;
    return MapFileWriter(map, options.OutputFile, messages) ? kExitMapped : kExitNotWritten;
  }
  return WriteToStandardOutput(map);
}

}  // namespace veltrane
