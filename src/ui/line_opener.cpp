/*
 * Turns a map line into a URL and passes it to the desktop. LineTarget sorts the node by its kind:
 * an offsite link goes through a check of its address, an ordinary or circular one through a check
 * of its file on disk. An empty QUrl stands for "opens nothing" all the way up to OpenLine, which
 * answers it with a beep.
 */
#include "ui/line_opener.h"

#include <sys/stat.h>

#include <QFile>
#include <QString>
#include <string>

#include "crawl/site_file_name.h"
#include "platform/beep.h"
#include "platform/url_opener.h"
#include "report/name_on_disk.h"

namespace veltrane {
namespace {

bool IsWebScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QUrl OffsiteAddress(const LinkNode& node) {
  const std::string text = DisplayText(node);
  const QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                 QUrl::TolerantMode);
  // A web address without a host is turned down as well, not just another scheme.
  if (!url.isValid() || !IsWebScheme(url) || url.host().isEmpty()) return QUrl();
  return url;
}

bool IsRegularFile(const std::string& name) {
  struct stat status {};
  // A directory does not count, while a symbolic link to a regular file does, since stat follows
  // links.
  return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

QUrl OnSiteFile(const SiteMap& map, const LinkNode& node, const NameOnDiskLookup& name_on_disk) {
  const SiteFileName file(map.FileBaseDir(), node.Path.View());
  if (!file.MayOpen()) return QUrl();
  std::string name = file.Text();
  // The path in the node differs in letter case from the file, so the looked-up name replaces it
  // after the same base. Without a lookup function, or with an empty answer, there is no target.
  if (node.FoundIgnoringCase) {
    const std::string on_disk = name_on_disk ? name_on_disk(map, node) : std::string();
    if (on_disk.empty()) return QUrl();
    name = std::string(file.Base()) + on_disk;
  }
  if (!IsRegularFile(name)) return QUrl();
  return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(name)));
}

}  // namespace

QUrl LineTarget(const SiteMap& map, const LinkNode& node, const NameOnDiskLookup& name_on_disk) {
  switch (KindOf(node)) {
    case LinkKind::Offsite:
      return OffsiteAddress(node);
    case LinkKind::Missing:
      return QUrl();
    case LinkKind::Circular:
    case LinkKind::Ordinary:
      break;
  }
  return OnSiteFile(map, node, name_on_disk);
}

void OpenLine(const SiteMap& map, const LinkNode& node) {
  const QUrl target = LineTarget(map, node, MakeNameOnDiskLookup());
  if (target.isEmpty() || !OpenUrl(target)) Beep();
}

}  // namespace veltrane
