/*
 * Works out what a map line opens and opens it, through a replaceable hook or the desktop. A
 * missing link or a link into a page has no target; an offsite link gives its address, and the
 * other kinds need a regular file that exists at the time of the call.
 */
#include "ui/link_target_opener.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "crawl/site_file_name.h"
#include "report/name_on_disk.h"
#include "report/node_facts.h"

namespace veltrane {
namespace {

// The one hook shared by OpenLinkTarget and SetUrlOpenerHook, made empty on first use.
UrlOpenerHook& Hook() {
  static UrlOpenerHook hook;
  return hook;
}

// The file of an on-site node as it stands on disk now, or nothing.
std::optional<QString> ExistingFile(const SiteMap& map, const LinkNode& node) {
  const QString formed = QFile::decodeName(QByteArray::fromStdString(FileNameOf(map, node)));
  // The name formed from the node is tried first; the lookup of the name on disk runs only when
  // that finds no regular file.
  if (QFileInfo(formed).isFile()) return QFileInfo(formed).absoluteFilePath();
  const std::string on_disk = MakeNameOnDiskLookup()(map, node);
  if (on_disk.empty()) return std::nullopt;
  // Made only for its Base, which the name found on disk is appended to.
  const SiteFileName name(map.BaseDir.View(), "");
  const QString found =
      QFile::decodeName(QByteArray::fromStdString(std::string(name.Base()) + on_disk));
  if (QFileInfo(found).isFile()) return QFileInfo(found).absoluteFilePath();
  return std::nullopt;
}

}  // namespace

std::optional<QUrl> LinkTarget(const SiteMap& map, const LinkNode& node) {
  switch (ReportKindOf(node)) {
    case NodeKind::Missing:
    case NodeKind::IntoPage:
      return std::nullopt;
    case NodeKind::Offsite: {
      const QUrl url(QString::fromUtf8(DisplayText(node)), QUrl::TolerantMode);
      // Any scheme will do here; only an address without one is turned down.
      if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
      return url;
    }
    case NodeKind::Ordinary:
    case NodeKind::Circular:
      break;
  }
  const std::optional<QString> file = ExistingFile(map, node);
  if (!file) return std::nullopt;
  return QUrl::fromLocalFile(*file);
}

bool OpenLinkTarget(const SiteMap& map, const LinkNode& node) {
  const std::optional<QUrl> url = LinkTarget(map, node);
  if (!url) return false;
  if (Hook()) return Hook()(*url);
  return QDesktopServices::openUrl(*url);
}

UrlOpenerHook SetUrlOpenerHook(UrlOpenerHook hook) {
  // The old hook is moved out before the new one takes its place, so a caller can put it back
  // later.
  UrlOpenerHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

}  // namespace veltrane
