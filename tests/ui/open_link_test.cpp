// Opening a page from the map: what each kind of line opens, and a double-click
// or Enter on the marked line handing it to the desktop's opener, observed
// through a stand-in xdg-open on PATH.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "modal_helper.h"
#include "platform/beep.h"
#include "platform/plain_window.h"
#include "test_maps.h"
#include "ui/link_target_opener.h"
#include "ui/map_view.h"

namespace veltrane {
namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A site on disk and its map: the home page, a page, a missing page, a link into
// a page, an offsite link, a page found only by ignoring letter case and a page
// removed since the crawl.
class SiteOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"index.htm", "a.htm", "Upper.htm"})
      WriteFile(site_.filePath(name), "<html></html>");
    BuildMap(map_, {{0, "index.htm"},
                    {1, "a.htm"},
                    {1, "gone.htm", LinkKind::Missing},
                    {1, "#top"},
                    {1, "page.htm", LinkKind::Offsite},
                    {1, "UPPER.HTM"},
                    {1, "removed.htm"}});
    map_.BaseDir = (site_.path() + "\\").toStdString();
  }
  const LinkNode& Line(std::int64_t line) {
    const MapLineIndex lines(map_);
    return lines.Node(line);
  }
  QUrl File(const char* name) const { return QUrl::fromLocalFile(site_.filePath(name)); }

  QTemporaryDir site_;
  SiteMap map_;
};

TEST_F(SiteOnDisk, EachKindOfLineOpensItsFileItsAddressOrNothing) {
  const struct {
    const char* name;
    std::int64_t line;
    std::optional<QUrl> target;
  } cases[] = {
      {"home-page", 1, File("index.htm")},
      {"page", 2, File("a.htm")},
      {"missing", 3, std::nullopt},
      {"into-page", 4, std::nullopt},
      {"offsite-address", 5, QUrl("http://elsewhere/page.htm")},
      {"found-ignoring-case-as-on-disk", 6, File("Upper.htm")},
      {"removed-since-the-crawl", 7, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LinkTarget(map_, Line(c.line)), c.target) << c.name;
}

// A map view on that site, with a stand-in xdg-open on PATH that writes the
// address it is given to a file.
class OpenFromTheView : public SiteOnDisk {
 protected:
  void SetUp() override {
    SiteOnDisk::SetUp();
    WriteFile(bin_.filePath("xdg-open"),
              "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + bin_.filePath("opened").toUtf8() + "\"\n");
    QFile(bin_.filePath("xdg-open")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    old_path_ = qgetenv("PATH");
    qputenv("PATH", bin_.path().toUtf8() + ":" + old_path_);
    previous_beep_ = SetBeepHook([this] { ++beeps_; });
    parent_.resize(600, 400);
    view_ = new MapView(&parent_, QString(), map_);
    parent_.Create();
    parent_.show();
  }
  void TearDown() override {
    SetBeepHook(previous_beep_);
    qputenv("PATH", old_path_);
  }
  QStringList Opened() {
    QFile file(bin_.filePath("opened"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  void DoubleClick(std::int64_t line) {
    const int y = static_cast<int>((line - view_->ScrollPosition().y()) * view_->UnitDown()) +
                  view_->UnitDown() / 2;
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, QPoint(40, y));
  }

  QTemporaryDir bin_;
  QByteArray old_path_;
  int beeps_ = 0;
  BeepHook previous_beep_;
  PlainWindow parent_{nullptr, "map"};
  MapView* view_ = nullptr;
};

TEST_F(OpenFromTheView, DoubleClickOnAPageStartsTheDesktopsOpenerWithItsFile) {
  // Qt's offscreen platform has no desktop services: this test runs again on an
  // X server (ui_open_link_test_on_x).
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_SKIP() << "the desktop's opener needs a window system";
  DoubleClick(2);
  ASSERT_TRUE(testing::WaitUntil([this] { return !Opened().isEmpty(); }));
  EXPECT_EQ(Opened(), QStringList{File("a.htm").toString()});
  EXPECT_EQ(beeps_, 0);
}

TEST_F(OpenFromTheView, EnterOpensTheMarkedLineAndMissingOrIntoPageLinesOnlyBeep) {
  std::vector<QUrl> opened;
  const UrlOpenerHook previous = SetUrlOpenerHook([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  DoubleClick(3);
  EXPECT_EQ(beeps_, 1) << "a missing link";
  DoubleClick(4);
  EXPECT_EQ(beeps_, 2) << "a link into a page";
  EXPECT_TRUE(opened.empty());
  view_->MarkLine(5);
  QTest::keyClick(view_, Qt::Key_Return);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl("http://elsewhere/page.htm"));
  view_->ClearMark();
  QTest::keyClick(view_, Qt::Key_Return);
  EXPECT_EQ(opened.size(), 1u) << "Enter without a mark opens nothing";
  EXPECT_EQ(beeps_, 2);
  SetUrlOpenerHook(previous);
}

}  // namespace
}  // namespace veltrane
