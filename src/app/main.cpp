// The program veltrane: the window program that draws the link maps of web sites.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "ui/map_application.h"

namespace {

constexpr char kUsage[] =
    "usage: veltrane [--help | --version]\n"
    "\n"
    "Draws the link map of a web site kept on local disk, in a window of its own.\n"
    "It takes no arguments of its own beyond these two; the standard options of Qt\n"
    "(such as -platform and -display) still apply. The menus and keys are in veltrane(1).\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

// Writes `text` to standard output; the exit code: 0, or 1 when it cannot be written.
int Print(const char* text) {
  std::fputs(text, stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0)
      return Print("veltrane (Veltrane) " VELTRANE_VERSION "\n");
    if (std::strcmp(argv[i], "--help") == 0) return Print(kUsage);
  }
  QApplication qt(argc, argv);
  // The desktop finds the menu entry and the icon under this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(VELTRANE_APP_ID));
  veltrane::MapApplication application;
  return application.Run();
}
