#include "ui/map_window/line_opener.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>
#include <memory>
#include <string>
#include <vector>

#include "crawl/site_crawl.h"
#include "html5/html5_index_files.h"
#include "html5/html5_link_source.h"
#include "modal_helper.h"
#include "platform/beep.h"
#include "platform/plain_window.h"
#include "platform/url_opener.h"
#include "report/name_on_disk.h"
#include "ui/map_window/map_view.h"

namespace veltrane {
namespace {

// A small site on disk, crawled as New Map crawls it: a page, a picture, a link
// back to the home page, a missing page, a link into the page, a page linked in
// other letters than its file's, and an offsite link.
class CrawledSite {
 public:
  CrawledSite() {
    Write("index.htm",
          "<A HREF=\"about.htm\"><IMG SRC=\"pic.gif\"><A HREF=\"gone.htm\">"
          "<A HREF=\"#top\"><A HREF=\"NEWS.HTM\">"
          "<A HREF=\"http://www.other.org/x.htm\">");
    Write("about.htm", "<A HREF=\"index.htm\">");
    Write("pic.gif", "GIF89a");
    Write("news.htm", "no links");
    map_.BaseDir = QFile::encodeName(dir_.path()).toStdString() + "\\";
    LinkAddress home;
    home.Host = "www.club.org";
    home.Scheme = "http";
    home.Path = "index.htm";
    SiteCrawl(map_, home, {});
  }

  SiteMap& Map() { return map_; }
  QString File(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  QUrl FileUrl(const QString& name) const { return QUrl::fromLocalFile(File(name)); }

  // The node whose shown name is `text`, at `depth`.
  const LinkNode* Node(const std::string& text, int depth) {
    depth_ = 0;
    for (const LinkNode* node = map_.Root; node != nullptr; node = Next(node, depth_)) {
      if (DisplayText(*node) == text && depth_ == depth) return node;
    }
    return nullptr;
  }
  // The line of that node in the map view, from 1.
  int LineOf(const std::string& text, int depth) {
    int line = 1;
    depth_ = 0;
    for (const LinkNode* node = map_.Root; node != nullptr; node = Next(node, depth_), ++line)
      if (DisplayText(*node) == text && depth_ == depth) return line;
    return 0;
  }

  void Write(const QString& name, const QByteArray& text) const {
    QFile file(File(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

 private:
  // The walk's next node; `depth` follows it (the root at 0).
  static const LinkNode* Next(const LinkNode* node, int& depth) {
    if (node == nullptr) return nullptr;
    if (node->FirstChild != nullptr) {
      ++depth;
      return node->FirstChild;
    }
    while (node != nullptr && node->Next == nullptr) {
      node = node->Parent;
      --depth;
    }
    return node == nullptr ? nullptr : node->Next.Get();
  }

  QTemporaryDir dir_;
  SiteMap map_;
  int depth_ = 0;
};

// What the line of each kind of link opens: its file, its web address, or
// nothing (the beep).
TEST(LineTarget, OpensAFileThatIsThereAndAWebAddressAndNothingElse) {
  CrawledSite site;
  const NameOnDiskLookup on_disk = MakeNameOnDiskLookup();
  struct Case {
    const char* text;
    int depth;
    QUrl expected;
  };
  const Case cases[] = {
      {"index.htm", 0, site.FileUrl("index.htm")},
      {"about.htm", 1, site.FileUrl("about.htm")},
      {"pic.gif", 1, site.FileUrl("pic.gif")},
      // A circular link's page is there too.
      {"index.htm", 2, site.FileUrl("index.htm")},
      // The file as it is named on disk.
      {"NEWS.HTM", 1, site.FileUrl("news.htm")},
      {"http://www.other.org/x.htm", 1, QUrl("http://www.other.org/x.htm")},
      {"gone.htm", 1, QUrl()},
      {"#top", 1, QUrl()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LinkNode* node = site.Node(c.text, c.depth);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(LineTarget(site.Map(), *node, on_disk), c.expected);
  }
  // A file removed since the crawl opens nothing.
  ASSERT_TRUE(QFile::remove(site.File("about.htm")));
  EXPECT_EQ(LineTarget(site.Map(), *site.Node("about.htm", 1), on_disk), QUrl());
}

// An offsite address opens only when it is a web address.
TEST(LineTarget, AnOffsiteAddressOfAnotherSchemeOpensNothing) {
  SiteMap map;
  map.SiteHost = "www.club.org";
  LinkAddress home;
  home.Host = "www.club.org";
  home.Scheme = "http";
  home.Path = "index.htm";
  map.AddLink(home);
  struct Case {
    const char* scheme;
    const char* host;
    const char* path;
    QUrl expected;
  };
  const Case cases[] = {
      {"HTTPS", "www.other.org", "a b.htm", QUrl("https://www.other.org/a%20b.htm")},
      {"javascript", "x.org", "alert(1)", QUrl()},
      {"file", "x.org", "etc/passwd", QUrl()},
      {"http", "", "x.htm", QUrl()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    LinkAddress address;
    address.Scheme = c.scheme;
    address.Host = c.host;
    address.Path = c.path;
    map.Cursor = map.Root;
    LinkNode& node = map.AddLink(address);
    // An offsite link without a host, as a crawl could not make it.
    if (std::string(c.host).empty()) node.Offsite = true;
    ASSERT_TRUE(node.Offsite);
    EXPECT_EQ(LineTarget(map, node, {}), c.expected);
  }
}

// A link to a directory, read as HTML5 reads it, opens the index page the crawl
// read for it: the first of the index files that is there, found as the crawl
// finds it.
TEST(LineTarget, ADirectoryOpensTheIndexPageTheCrawlRead) {
  QTemporaryDir dir;
  const auto write = [&dir](const QString& name, const QByteArray& text) {
    QDir(dir.path()).mkpath(QFileInfo(QDir(dir.path()).filePath(name)).path());
    QFile file(QDir(dir.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  write("index.html",
        "<a href=\"both/\"></a><a href=\"old\"></a><a href=\"Folded/\"></a>"
        "<a href=\"bare/\"></a><a href=\"both/index.htm\"></a>");
  write("both/index.html", "<p>new");
  write("both/index.htm", "<p>old");
  write("old/index.htm", "<p>old only");
  write("folded/INDEX.HTML", "<p>by its letters");
  QDir(dir.path()).mkpath("bare");
  SiteMap map;
  map.BaseDir = QFile::encodeName(dir.path()).toStdString() + "\\";
  LinkAddress home;
  home.Host = "www.club.org";
  home.Scheme = "http";
  home.Path = "index.html";
  Html5LinkSource links;
  SiteCrawlOptions options;
  options.IndexFiles = Html5IndexFiles();
  options.Links = &links;
  SiteCrawl(map, home, {}, options);
  const auto file_url = [&dir](const QString& name) {
    return QUrl::fromLocalFile(QDir(dir.path()).filePath(name));
  };
  struct Case {
    const char* path;
    QUrl expected;
  };
  const Case cases[] = {
      {"both\\", file_url("both/index.html")},         {"old", file_url("old/index.htm")},
      {"Folded\\", file_url("folded/INDEX.HTML")},     {"bare\\", QUrl()},
      {"both\\index.htm", file_url("both/index.htm")},
  };
  const NameOnDiskLookup on_disk = MakeNameOnDiskLookup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const LinkNode* node = nullptr;
    for (const LinkNode* child = map.Root->FirstChild; child != nullptr; child = child->Next)
      if (child->Path.ToString() == c.path) node = child;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(LineTarget(map, *node, on_disk, Html5IndexFiles()), c.expected);
    // Without index files the crawl read no directory, and no directory opens.
    if (std::string(c.path).back() == '\\') EXPECT_EQ(LineTarget(map, *node, on_disk), QUrl());
  }
}

// The map view of the crawled site, its opener and beep recorded.
struct ViewOfSite {
  CrawledSite site;
  std::unique_ptr<PlainWindow> parent;
  MapView* view = nullptr;
  std::vector<QUrl> opened;
  int beeps = 0;
  UrlOpenerHook previous_opener;
  BeepHook previous_beep;

  explicit ViewOfSite(int height = 480) {
    parent = std::make_unique<PlainWindow>(nullptr, "parent");
    parent->resize(640, height);
    view = new MapView(parent.get(), QString(), site.Map());
    parent->Create();
    parent->show();
    QApplication::processEvents();
    previous_opener = SetUrlOpenerHook([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    previous_beep = SetBeepHook([this] { ++beeps; });
  }
  ~ViewOfSite() {
    SetUrlOpenerHook(previous_opener);
    SetBeepHook(previous_beep);
  }
  // The middle of `line` in the viewport, a little right of the tree's left edge.
  QPoint PointOf(int line) const {
    return QPoint(20, line * view->UnitDown() + view->UnitDown() / 2);
  }
};

TEST(MapViewOpening, ADoubleClickOpensTheLineUnderTheMouseOrBeeps) {
  struct Case {
    const char* name;
    int line;  // 0: below the last line
    Qt::MouseButton button;
    bool double_click;
    bool opens;
    int beeps;
  };
  ViewOfSite shown;
  const int about = shown.site.LineOf("about.htm", 1);
  const int gone = shown.site.LineOf("gone.htm", 1);
  const int into_page = shown.site.LineOf("#top", 1);
  ASSERT_GT(about, 0);
  const Case cases[] = {
      {"page", about, Qt::LeftButton, true, true, 0},
      {"missing", gone, Qt::LeftButton, true, false, 1},
      {"into-page", into_page, Qt::LeftButton, true, false, 1},
      {"below-the-last-line", 0, Qt::LeftButton, true, false, 0},
      {"right-button", about, Qt::RightButton, true, false, 0},
      {"single-click", about, Qt::LeftButton, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.opened.clear();
    shown.beeps = 0;
    const QPoint at =
        c.line > 0 ? shown.PointOf(c.line) : shown.PointOf(shown.site.Map().LinkCount + 2);
    if (c.double_click)
      QTest::mouseDClick(shown.view->viewport(), c.button, {}, at);
    else
      QTest::mouseClick(shown.view->viewport(), c.button, {}, at);
    EXPECT_EQ(shown.opened,
              c.opens ? std::vector<QUrl>{shown.site.FileUrl("about.htm")} : std::vector<QUrl>{});
    EXPECT_EQ(shown.beeps, c.beeps);
  }
}

// A line scrolled into view opens the line drawn there, not the one of its
// place in the map from the top.
TEST(MapViewOpening, ADoubleClickOnAScrolledViewOpensTheLineDrawnThere) {
  ViewOfSite shown(80);
  const int about = shown.site.LineOf("about.htm", 1);
  ASSERT_GT(about, 1);
  shown.view->ScrollTo(QPoint(0, 1));
  ASSERT_EQ(shown.view->ScrollPosition().y(), 1);
  QTest::mouseDClick(shown.view->viewport(), Qt::LeftButton, {}, shown.PointOf(about - 1));
  EXPECT_EQ(shown.opened, std::vector<QUrl>{shown.site.FileUrl("about.htm")});
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

// The desktop's own opener, found on PATH as xdg-open, is started with the
// double-clicked page's file. Qt's offscreen platform opens nothing, so this
// runs on an X server (the test ...OnAnXServer).
TEST(MapViewOpening, ADoubleClickStartsTheDesktopsOpenerWithThePagesFile) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_SKIP() << "the offscreen platform hands no file to a desktop opener";
  QTemporaryDir bin;
  const QString record = QDir(bin.path()).filePath("opened");
  {
    QFile opener(QDir(bin.path()).filePath("xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(record) +
                 ".part' && mv '" + QFile::encodeName(record) + ".part' '" +
                 QFile::encodeName(record) + "'\n");
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);
  ViewOfSite shown;
  SetUrlOpenerHook({});
  QTest::mouseDClick(shown.view->viewport(), Qt::LeftButton, {},
                     shown.PointOf(shown.site.LineOf("about.htm", 1)));
  qputenv("PATH", path);
  ASSERT_TRUE(testing::WaitUntil([&] { return QFile::exists(record); }));
  QFile opened(record);
  ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(opened.readAll()).trimmed(),
            shown.site.FileUrl("about.htm").toString());
  EXPECT_EQ(shown.beeps, 0);
}

}  // namespace
}  // namespace veltrane
