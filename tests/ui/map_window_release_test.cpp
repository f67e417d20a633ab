// Closing a map window frees its map. In an AddressSanitizer build the map's
// block must be poisoned once freed; otherwise the program's operator delete is
// replaced here so the test sees that very block being freed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <cstdlib>
#include <new>

#include "address_sanitizer_build.h"
#include "platform/application.h"
#include "test_maps.h"
#include "ui/frame/main_frame.h"
#include "ui/map_window/map_view.h"
#include "ui/map_window/map_window.h"
#include "ui_test_support.h"

#ifdef VELTRANE_ASAN
#include <sanitizer/asan_interface.h>

namespace {
// Only the address is kept. The block itself belongs to the map window and is not read through
// this pointer.
void* watched = nullptr;
// AddressSanitizer poisons freed heap memory and holds it back from reuse for a while, so a
// poisoned address means the block was freed.
bool WatchedFreed() { return __asan_address_is_poisoned(watched) != 0; }
}  // namespace

#else
namespace {
void* watched = nullptr;
bool watched_freed = false;
bool WatchedFreed() { return watched_freed; }

void Forget(void* block) {
  // Compares addresses only, as the object is already destroyed by now. The null check matters
  // because `watched` is null between tests and deleting null is legal.
  if (block != nullptr && block == watched) watched_freed = true;
}
}  // namespace

void* operator new(std::size_t size) {
  // malloc may return null for a size of 0, which would be taken for lack of memory, so at least
  // one byte is asked for.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  Forget(block);
  std::free(block);
}
// The compiler may call this sized form instead of the plain one, so both have to report the
// block.
void operator delete(void* block, std::size_t) noexcept {
  Forget(block);
  std::free(block);
}
#endif

namespace veltrane {
namespace {

struct Watch {
  explicit Watch(void* block) {
    watched = block;
#ifndef VELTRANE_ASAN
    // The flag may still be set from the previous test.
    watched_freed = false;
#endif
  }
  // The allocator may hand out the same address again, and freeing that later block must not
  // count.
  ~Watch() { watched = nullptr; }
  bool Freed() const { return WatchedFreed(); }
};

// Takes ownership of `map`, which arrives as a plain pointer so that the test can watch its
// address first.
MapWindow* OpenMap(Application& application, MainFrame& frame, SiteMap* map) {
  BuildMap(*map, RandomTree(200, 10, 4));
  auto* window = new MapWindow(frame, "index.htm", MapWindow::NextWindowNumber(frame),
                               std::unique_ptr<SiteMap>(map));
  EXPECT_TRUE(application.MakeWindow(window));
  return window;
}

TEST(MapWindowRelease, ClosingTheWindowFreesItsMap) {
  Application application("Veltrane");
  MainFrame* frame = testing::ShowMainFrame(application);

  auto* map = new SiteMap;
  Watch watch(map);
  MapWindow* window = OpenMap(application, *frame, map);
  QImage image(window->size(), QImage::Format_RGB32);
  window->render(&image);  // paints the bar and the view
  EXPECT_FALSE(watch.Freed());
  qobject_cast<QMdiSubWindow*>(window->parentWidget())->close();
  // Closing only schedules the deletion of the window. This runs it, and with it the freeing of
  // the map.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.Freed());
  EXPECT_EQ(frame->ChildWindowCount(), 0);
  delete frame;
}

TEST(MapWindowRelease, DestroyingTheFrameFreesTheMapsOfOpenWindows) {
  Application application("Veltrane");
  MainFrame* frame = testing::ShowMainFrame(application);

  auto* map = new SiteMap;
  Watch watch(map);
  OpenMap(application, *frame, map);
  OpenMap(application, *frame, new SiteMap);
  // No window is closed and no event is run first, so deleting the frame must free the maps by
  // itself.
  delete frame;
  EXPECT_TRUE(watch.Freed());
}

}  // namespace
}  // namespace veltrane
