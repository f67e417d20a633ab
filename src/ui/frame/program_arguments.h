#pragma once

#include <string>
#include <string_view>

namespace veltrane {

enum class ProgramRequest { Run, Help, Version, UsageError };

// The command line of the window program veltrane: --help, --version, Qt's own
// options (which Qt reads) and at most one site, a directory or a page in it.
struct ProgramArguments {
  ProgramRequest Request = ProgramRequest::Run;
  bool HasSite = false;
  std::string Site;   // meaningful with HasSite
  std::string Error;  // what is wrong, for a usage error
};

// Reads argv[1..argc). "--help" and "--version" are answered wherever they stand
// before "--"; Qt's standard options (-platform NAME, -display NAME, -style NAME,
// -reverse, ..., also spelled with two dashes) are passed over with their values;
// any other argument that begins with "-" is a usage error, and so is a second
// site. After "--" every argument is a site.
ProgramArguments ParseProgramArguments(int argc, const char* const* argv);

// Whether Qt can show windows: a platform other than the two that need a display
// server (xcb, wayland) is named by -platform or QT_QPA_PLATFORM (`platform_env`),
// or DISPLAY or WAYLAND_DISPLAY is set and not empty. A null environment value is
// one that is not set.
bool HasDisplay(int argc, const char* const* argv, const char* platform_env,
                const char* display_env, const char* wayland_display_env);

// The Base Directory and Home Page that New Map opens with for `site`, a site's
// directory or one of its pages: a directory and its index.htm (or index.html where
// only that one is there); a file's directory and its name. `site` as given, "/"
// at its end left out. False for a name that is neither a directory nor a file.
bool NewMapFieldsOf(std::string_view site, std::string& base_directory, std::string& home_page);

}  // namespace veltrane
