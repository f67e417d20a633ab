// The program veltrane: the window program that draws the link maps of web sites.
#include <QApplication>

#include "ui/map_application.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  veltrane::MapApplication application;
  return application.Run();
}
