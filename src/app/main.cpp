// The program veltrane: the window program that draws the link maps of web sites.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/frame/map_application.h"
#include "ui/frame/program_arguments.h"
#include "ui/new_map/new_map_fields.h"

namespace {

constexpr char kUsage[] =
    "usage: veltrane [--help | --version] [DIR | DIR/PAGE.html]\n"
    "\n"
    "Draws the link map of a web site kept on local disk, in a window of its own.\n"
    "With a site's directory or one of its pages, it opens New Map with the Base\n"
    "Directory and the Home Page filled in. The standard options of Qt (such as\n"
    "-platform and -display) still apply. The menus and keys are in veltrane(1).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit codes: 0 ended, 1 no display, 2 usage error.\n";

constexpr char kTryHelp[] = "Try 'veltrane --help' for more information.\n";

constexpr char kNoDisplay[] = "veltrane: no display; veltrane-map maps from the command line\n";

// Qt's messages while it opens its platform, held back until it has: when none opens
// (a DISPLAY that names no X server that answers), Qt ends with a fatal message, and
// the program with the one line of no display instead.
struct HeldMessage {
  QtMsgType Type;
  QString Text;
};
std::vector<HeldMessage> held_messages;

void HoldMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs(kNoDisplay, stderr);
    std::_Exit(1);
  }
  held_messages.push_back({type, text});
}

// Writes `text` to standard output; the exit code: 0, or 1 when it cannot be written.
int Print(const char* text) {
  std::fputs(text, stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int UsageError(const std::string& error) {
  std::fprintf(stderr, "veltrane: %s\n", error.c_str());
  std::fputs(kTryHelp, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace veltrane;
  // Answered before Qt starts, so that they need no display.
  const ProgramArguments arguments = ParseProgramArguments(argc, argv);
  switch (arguments.Request) {
    case ProgramRequest::Version:
      return Print("veltrane (Veltrane) " VELTRANE_VERSION "\n");
    case ProgramRequest::Help:
      return Print(kUsage);
    case ProgramRequest::UsageError:
      return UsageError(arguments.Error);
    case ProgramRequest::Run:
      break;
  }
  std::string base_directory;
  std::string home_page;
  if (arguments.HasSite && !NewMapFieldsOf(arguments.Site, base_directory, home_page)) {
    return UsageError("no such directory or file: " + arguments.Site);
  }
  // A directory whose name does not fit the box (a desktop hands whole names over)
  // becomes the working directory, and the box says ".".
  if (base_directory.size() >= NewMapFieldsRecord::kFieldSize &&
      ::chdir(base_directory.c_str()) == 0) {
    base_directory = ".";
  }
  if (!HasDisplay(argc, argv, std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                  std::getenv("WAYLAND_DISPLAY"))) {
    std::fputs(kNoDisplay, stderr);
    return 1;
  }
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  QApplication qt(argc, argv);
  qInstallMessageHandler(previous);
  for (const HeldMessage& message : held_messages) {
    previous(message.Type, QMessageLogContext(), message.Text);
  }
  held_messages.clear();
  // The desktop finds the menu entry and the icon under this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(VELTRANE_APP_ID));
  MapApplication application;
  if (arguments.HasSite) {
    SetField(NewMapFields.BaseDirectory, base_directory);
    SetField(NewMapFields.HomePageFileName, home_page);
    application.OpenNewMapAtStart();
  }
  return application.Run();
}
