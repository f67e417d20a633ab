// Makes the program's bitmaps and icons in the sixteen colours and writes them
// as PNG files under the folder given (the resources folder of the source tree):
// bitmaps/<NAME>.png and icons/<NAME>.png, and the program's icon for the
// desktop at the sizes icon themes hold as icons/desktop/MAIN_ICO_<size>.png.
// The same fonts give the same files.
//
//   QT_QPA_PLATFORM=offscreen build/resources/make_resources resources
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>

#include "pictures.h"

namespace {

bool Write(const QDir& root, const QString& folder, const QString& name, const QImage& image) {
  if (!root.mkpath(folder)) return false;
  const QString path = root.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  QImageWriter writer(path, "png");
  if (writer.write(image)) return true;
  std::fprintf(stderr, "make_resources: cannot write %s: %s\n", qPrintable(path),
               qPrintable(writer.errorString()));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_resources RESOURCES_DIR\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  const QString bitmaps = QStringLiteral("bitmaps");
  const QString icons = QStringLiteral("icons");
  bool ok = Write(root, bitmaps, QStringLiteral("MAP"), pictures::Backdrop());
  ok = Write(root, bitmaps, QStringLiteral("ABOUTBX"), pictures::AboutBox()) && ok;
  ok = Write(root, bitmaps, QStringLiteral("MESSAGEBAR"), pictures::MessageBar()) && ok;
  ok = Write(root, bitmaps, QStringLiteral("BACKGROUND_1"), pictures::ProgressBackground()) && ok;
  for (int n = 1; n <= 13; ++n)
    ok = Write(root, bitmaps, QStringLiteral("PARSE_%1").arg(n), pictures::ParseFrame(n)) && ok;
  ok = Write(root, icons, QStringLiteral("MAIN_ICO"), pictures::MainIcon()) && ok;
  ok = Write(root, icons, QStringLiteral("ACHLD"), pictures::ChildIcon()) && ok;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    ok = Write(root, QStringLiteral("icons/desktop"), QStringLiteral("MAIN_ICO_%1").arg(size),
               pictures::MainIcon(size)) &&
         ok;
  }
  return ok ? 0 : 1;
}
