/*
 * Finds resources through an index per kind, built by listing a folder of Qt's resource system on
 * first use. PathOf is the lookup behind all the loaders: a miss gives an empty path, which each
 * loader turns into its own empty result.
 */
#include "platform/resources.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <map>

#include "resources/veltrane_resources.h"

namespace veltrane::resources {
namespace {

QString FolderOf(Kind kind) {
  switch (kind) {
    case Kind::Bitmap:
      return QStringLiteral(":/veltrane/bitmaps");
    case Kind::Icon:
      return QStringLiteral(":/veltrane/icons");
    case Kind::Menu:
      return QStringLiteral(":/veltrane/menus");
    case Kind::Dialog:
      return QStringLiteral(":/veltrane/dialogs");
  }
  return QString();
}

// Resource paths of one kind by upper-case name, read once.
const std::map<QString, QString>& IndexOf(Kind kind) {
  // Map entries stay in place when other kinds are added, so a returned reference remains valid.
  static std::map<Kind, std::map<QString, QString>> indexes;
  const auto found = indexes.find(kind);
  if (found != indexes.end()) return found->second;
  // Registration has to precede the listing: an index is kept once made, so a folder listed too
  // early would stay empty for the whole run.
  RegisterVeltraneResources();
  std::map<QString, QString>& index = indexes[kind];
  QDirIterator it(FolderOf(kind), QDir::Files);
  while (it.hasNext()) {
    const QString path = it.next();
    // Only the last suffix is dropped, so "a.b.png" is filed under "A.B". Of two files with the
    // same upper-case name, the one listed later wins.
    index[QFileInfo(path).completeBaseName().toUpper()] = path;
  }
  return index;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // A missing, unopenable or empty file gives the same empty array, which the template loaders
  // take as no resource.
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

}  // namespace

QString PathOf(Kind kind, const QString& name) {
  const auto& index = IndexOf(kind);
  const auto it = index.find(name.toUpper());
  return it == index.end() ? QString() : it->second;
}

Bitmap LoadBitmap(const QString& name) {
  Bitmap bitmap;
  bitmap.Name = name;
  const QString path = PathOf(Kind::Bitmap, name);
  // An image that can't be decoded stays null through the conversion.
  if (!path.isEmpty()) bitmap.Image = QImage(path).convertToFormat(QImage::Format_RGB32);
  return bitmap;
}

QIcon LoadIcon(const QString& name) {
  const QString path = PathOf(Kind::Icon, name);
  return path.isEmpty() ? QIcon() : QIcon(path);
}

std::optional<MenuTemplate> LoadMenu(const QString& name) {
  const QByteArray json = ReadAll(PathOf(Kind::Menu, name));
  if (json.isEmpty()) return std::nullopt;
  return MenuTemplate::FromJson(json);
}

std::optional<DialogTemplate> LoadDialog(const QString& name) {
  const QByteArray json = ReadAll(PathOf(Kind::Dialog, name));
  if (json.isEmpty()) return std::nullopt;
  return DialogTemplate::FromJson(json);
}

}  // namespace veltrane::resources
