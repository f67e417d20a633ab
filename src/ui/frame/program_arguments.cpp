/*
 * Sorts the command line into a request, Qt options to pass over and one site, judges from
 * arguments and environment whether Qt has a display, and splits a site into directory and page.
 * The functions share small helpers for option names and file types but keep no state. Problems
 * are reported through the results, with nothing printed.
 */
#include "ui/frame/program_arguments.h"

#include <sys/stat.h>

#include <algorithm>

namespace veltrane {
namespace {

// Qt's standard options that take a value (QGuiApplication, QApplication and the
// X11 platform).
constexpr std::string_view kQtValueOptions[] = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "geometry",      "qwindowtitle",
    "title",         "qwindowicon",
    "icon",          "display",
    "session",       "style",
    "stylesheet",    "name",
    "visual",
};

// Qt's standard options without a value.
constexpr std::string_view kQtFlags[] = {
    "reverse", "widgetcount", "nograb", "dograb", "sync",
};

template <std::size_t N>
bool Lists(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The name of a Qt option without its one or two dashes; empty for any other text.
std::string_view QtOptionName(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return {};
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  return arg;
}

// stat follows symbolic links, so a link to a directory counts as a directory.
bool IsDirectory(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Accepts whatever exists and is not a directory, not just regular files.
bool IsFile(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

ProgramArguments ParseProgramArguments(int argc, const char* const* argv) {
  ProgramArguments parsed;
  bool only_sites = false;
  // A separate first pass lets --help win over an error earlier on the line: "a b --help" asks for
  // help, although the second site would be refused below.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") return {ProgramRequest::Help, false, {}, {}};
    if (arg == "--version") return {ProgramRequest::Version, false, {}, {}};
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!only_sites && arg == "--") {
      only_sites = true;
      continue;
    }
    // A lone "-" is too short to be an option and is taken as the site.
    if (!only_sites && arg.size() > 1 && arg[0] == '-') {
      const std::string_view name = QtOptionName(arg);
      if (Lists(kQtFlags, name)) continue;
      // "-style=fusion" holds its value.
      if (Lists(kQtValueOptions, name.substr(0, name.find('=')))) {
        if (name.find('=') != std::string_view::npos) continue;
        if (i + 1 >= argc) {
          return {ProgramRequest::UsageError, false, {}, std::string(arg) + " needs a value"};
        }
        // The value is skipped unread, so "-title -x" is accepted although "-x" alone is an
        // unknown option.
        ++i;
        continue;
      }
      return {ProgramRequest::UsageError, false, {}, "unknown option " + std::string(arg)};
    }
    if (parsed.HasSite) {
      return {ProgramRequest::UsageError, false, {}, "more than one site: " + std::string(arg)};
    }
    // An empty argument counts as a site too, so HasSite, not an empty Site, tells whether one was
    // given.
    parsed.HasSite = true;
    parsed.Site = std::string(arg);
  }
  return parsed;
}

bool HasDisplay(int argc, const char* const* argv, const char* platform_env,
                const char* display_env, const char* wayland_display_env) {
  std::string_view platform = platform_env != nullptr ? platform_env : "";
  // Stops one short of the end so that argv[i + 1] exists. Of several -platform options the last
  // wins, and it replaces the environment's value.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--") break;
    if (QtOptionName(argv[i]) == "platform") platform = argv[i + 1];
  }
  // "xcb:option=value" names the xcb platform with options.
  const std::string_view plugin = platform.substr(0, platform.find(':'));
  // With no platform named, a display is required, as for xcb. The prefix test also covers names
  // such as "wayland-egl", while "offscreen" returns true here.
  if (!plugin.empty() && plugin != "xcb" && plugin.rfind("wayland", 0) != 0) return true;
  const auto set = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  return set(display_env) || set(wayland_display_env);
}

bool NewMapFieldsOf(std::string_view site, std::string& base_directory, std::string& home_page) {
  // Trailing slashes are cut but one character is kept, so "site//" becomes "site" and "/" stays
  // the root.
  std::string name(site);
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  if (IsDirectory(name)) {
    base_directory = name;
    // With both index files present, or neither, index.htm is chosen.
    const bool only_html = !IsFile(name + "/index.htm") && IsFile(name + "/index.html");
    home_page = only_html ? "index.html" : "index.htm";
    return true;
  }
  if (!IsFile(name)) return false;
  const std::size_t slash = name.rfind('/');
  // "a.htm" gives ".", "/a.htm" gives "/", and "dir/a.htm" gives "dir".
  base_directory = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  home_page = slash == std::string::npos ? name : name.substr(slash + 1);
  return true;
}

}  // namespace veltrane
