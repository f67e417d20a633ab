// Closing a map window frees its map: the program's operator delete is replaced
// here so the test sees the very block of the map being freed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <cstdlib>
#include <new>

#include "platform/application.h"
#include "platform/mdi_frame.h"
#include "platform/resources.h"
#include "test_maps.h"
#include "ui/map_view.h"
#include "ui/map_window.h"

namespace {
void* watched = nullptr;
bool watched_freed = false;

void Forget(void* block) {
  if (block != nullptr && block == watched) watched_freed = true;
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  Forget(block);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Forget(block);
  std::free(block);
}

namespace veltrane {
namespace {

struct Watch {
  explicit Watch(void* block) {
    watched = block;
    watched_freed = false;
  }
  ~Watch() { watched = nullptr; }
  bool Freed() const { return watched_freed; }
};

MapWindow* OpenMap(Application& application, MdiFrame* frame, SiteMap* map) {
  BuildMap(*map, RandomTree(200, 10, 4));
  auto* window = new MapWindow(frame, "index.htm", MapWindow::NextWindowNumber(*frame), map);
  EXPECT_TRUE(application.MakeWindow(window));
  return window;
}

TEST(MapWindowRelease, ClosingTheWindowFreesItsMap) {
  Application application("Veltrane");
  auto* frame = new MdiFrame("Veltrane", *resources::LoadMenu("MENU_1"));
  application.SetMainWindow(frame);
  ASSERT_TRUE(application.MakeWindow(frame));
  frame->show();

  auto* map = new SiteMap;
  Watch watch(map);
  MapWindow* window = OpenMap(application, frame, map);
  QImage image(window->size(), QImage::Format_RGB32);
  window->render(&image);  // paints the bar and the view
  EXPECT_FALSE(watch.Freed());
  qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.Freed());
  EXPECT_EQ(frame->ChildWindowCount(), 0);
  delete frame;
}

TEST(MapWindowRelease, DestroyingTheFrameFreesTheMapsOfOpenWindows) {
  Application application("Veltrane");
  auto* frame = new MdiFrame("Veltrane", *resources::LoadMenu("MENU_1"));
  application.SetMainWindow(frame);
  ASSERT_TRUE(application.MakeWindow(frame));

  auto* map = new SiteMap;
  Watch watch(map);
  OpenMap(application, frame, map);
  OpenMap(application, frame, new SiteMap);
  delete frame;
  EXPECT_TRUE(watch.Freed());
}

}  // namespace
}  // namespace veltrane
