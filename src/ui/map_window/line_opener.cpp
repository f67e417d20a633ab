/*
 * Works out which URL a map line stands for and passes it to the desktop. LineTarget splits by the
 * kind of link: offsite text is parsed as a web address, while an on-site path is looked up on
 * disk, first as a file and then as a directory with an index page. An empty QUrl means "nothing
 * to open" throughout, and OpenLine turns it into a beep.
 */
#include "ui/map_window/line_opener.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <string>

#include "crawl/directory_index.h"
#include "crawl/site_file_name.h"
#include "crawl/site_file_opener.h"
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
  if (!url.isValid() || !IsWebScheme(url) || url.host().isEmpty()) return QUrl();
  return url;
}

bool IsRegularFile(const std::string& name) {
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file passes; a failed call counts as no
  // file.
  return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

QUrl LocalFileUrl(const std::string& name) {
  return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(name)));
}

// The index page the crawl read for the directory `directory` names: the first of
// `index_files` that opens in it, found as the crawl finds it (ignoring letter case
// where the exact name is not there); empty when none opens.
std::string IndexPageOf(const SiteMap& map, const SiteFileName& directory,
                        const std::vector<std::string>& index_files) {
  SiteFileOpener opener;
  for (const std::string& index : index_files) {
    const SiteFileName page(map.FileBaseDir(), IndexFileBelowBase(directory.BelowBase(), index));
    const SiteFileOpener::Check found = opener.Open(page);
    // The order of `index_files` decides: with two pages present, the earlier one in the list
    // wins. The descriptor of the page that opens is closed at once, since only its name is
    // wanted.
    if (!found.Opens) continue;
    ::close(found.Fd);
    return found.FoundIgnoringCase ? opener.MatchIgnoringCase(page) : page.Text();
  }
  return std::string();
}

QUrl OnSiteFile(const SiteMap& map, const LinkNode& node, const NameOnDiskLookup& name_on_disk,
                const std::vector<std::string>& index_files) {
  const SiteFileName file(map.FileBaseDir(), node.Path.View());
  if (file.IntoPage() || file.ClimbsAboveBase() || file.HoldsNul()) return QUrl();
  if (!file.NamesDirectory()) {
    std::string name = file.Text();
    if (node.FoundIgnoringCase) {
      const std::string on_disk = name_on_disk ? name_on_disk(map, node) : std::string();
      // The name found on disk is relative to the base, so the base goes in front. An empty
      // result, also when no lookup was given, leaves `name` empty and skips the file test below.
      name = on_disk.empty() ? std::string() : std::string(file.Base()) + on_disk;
    }
    if (!name.empty() && IsRegularFile(name)) return LocalFileUrl(name);
  }
  // A name that is no file may be a directory that the crawl read through its
  // index page.
  const std::string index_page = IndexPageOf(map, file, index_files);
  if (index_page.empty()) return QUrl();
  return LocalFileUrl(index_page);
}

}  // namespace

QUrl LineTarget(const SiteMap& map, const LinkNode& node, const NameOnDiskLookup& name_on_disk,
                const std::vector<std::string>& index_files) {
  switch (KindOf(node)) {
    case LinkKind::Offsite:
      return OffsiteAddress(node);
    case LinkKind::Missing:
      return QUrl();
    case LinkKind::Circular:
    case LinkKind::Ordinary:
      break;
  }
  return OnSiteFile(map, node, name_on_disk, index_files);
}

void OpenLine(const SiteMap& map, const LinkNode& node,
              const std::vector<std::string>& index_files) {
  const QUrl target = LineTarget(map, node, MakeNameOnDiskLookup(), index_files);
  // The empty test comes first, so OpenUrl is never called without a target.
  if (target.isEmpty() || !OpenUrl(target)) Beep();
}

}  // namespace veltrane
