// One screen of the map view repainted, on maps of 1,000 and 1,000,000 links of
// the same shape, and on the screen of a node 8,000 levels down. The cost of a
// paint should not grow with the map.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include "model/site_map.h"
#include "platform/painter_surface.h"
#include "platform/plain_window.h"
#include "ui/map_window/map_view.h"
#include "ui/shared/map_line_index.h"
#include "ui/shared/map_painter.h"

namespace veltrane {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 960;

QFont TreeFont() {
  QFont font("DejaVu Sans Mono");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(13);
  return font;
}

LinkNode& Add(SiteMap& map, LinkNode* parent, const std::string& path, unsigned kind) {
  LinkAddress address;
  address.Host = kind == 1 ? "elsewhere" : "site";
  address.Scheme = "http";
  address.Path = path;
  map.Cursor = parent;
  LinkNode& node = map.AddLink(address);
  if (kind == 2) node.Exists = false;
  if (kind == 3) node.Circular = true;
  return node;
}

// A site-like tree of `count` links that goes up to `max_depth` levels deep:
// runs dive into a page's links and climb back at random (seeded).
std::unique_ptr<SiteMap> MakeMap(std::int64_t count, int max_depth) {
  auto map = std::make_unique<SiteMap>();
  map->SiteHost = "site";
  Add(*map, nullptr, "index.htm", 0);
  std::vector<LinkNode*> path{map->Root};
  std::unordered_map<const LinkNode*, LinkNode*> last_child;
  std::mt19937 random(42);
  for (std::int64_t i = 1; i < count; ++i) {
    const unsigned roll = random() % 100;
    if (roll < 40 && static_cast<int>(path.size()) <= max_depth && path.back()->FirstChild) {
      path.push_back(last_child[path.back()]);
    } else if (roll < 60 && path.size() > 1) {
      path.resize(1 + random() % (path.size() - 1));
    }
    const unsigned kind = random() % 10;
    last_child[path.back()] =
        &Add(*map, path.back(), "dir/page" + std::to_string(i) + ".htm", kind < 4 ? kind : 0);
  }
  map->StartWalk();
  return map;
}

// A chain of `depth` levels under the root.
std::unique_ptr<SiteMap> MakeChain(int depth) {
  auto map = std::make_unique<SiteMap>();
  map->SiteHost = "site";
  Add(*map, nullptr, "index.htm", 0);
  for (int d = 1; d <= depth; ++d) Add(*map, map->Cursor, "level" + std::to_string(d) + ".htm", 0);
  map->StartWalk();
  return map;
}

struct Fixture {
  std::unique_ptr<SiteMap> map;
  std::unique_ptr<MapLineIndex> index;
};

Fixture& MapOf(std::int64_t count) {
  static std::map<std::int64_t, Fixture> maps;
  Fixture& f = maps[count];
  if (!f.map) {
    f.map = count < 0 ? MakeChain(static_cast<int>(-count)) : MakeMap(count, 12);
    f.index = std::make_unique<MapLineIndex>(*f.map);
  }
  return f;
}

// Repaints the screen that shows the map's last line, as the view does after
// the user scrolled to the end: clear, then paint the whole screen.
void RepaintLastScreen(benchmark::State& state, std::int64_t count, std::int64_t first_column) {
  Fixture& f = MapOf(count);
  QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
  const QFont font = TreeFont();
  MapPainter painter(*f.map, *f.index);
  const int line_height = QFontMetrics(font).height();
  const int column = QFontMetrics(font).averageCharWidth();
  const std::int64_t lines_per_screen = kScreenHeight / line_height;
  const MapPainter::Origin origin{first_column * column,
                                  (f.index->Count() + 1 - lines_per_screen) * line_height};
  for (auto _ : state) {
    screen.fill(Qt::white);
    QPainter qp(&screen);
    PainterSurface surface(qp);
    painter.Paint(surface, font, screen.rect(), origin);
    qp.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
}

void BM_RepaintScreen_1k(benchmark::State& state) { RepaintLastScreen(state, 1000, 0); }
void BM_RepaintScreen_1M(benchmark::State& state) { RepaintLastScreen(state, 1000000, 0); }
// The screen of a node 8,000 levels down: at the left edge (all bars) and at the
// far right where its corner and name are.
void BM_RepaintScreen_Depth8000_Left(benchmark::State& state) {
  RepaintLastScreen(state, -8000, 0);
}
void BM_RepaintScreen_Depth8000_Right(benchmark::State& state) {
  RepaintLastScreen(state, -8000, 5 * 7990);
}
// The view itself: scrolled to the map's last line, its viewport repainted
// through its paint event, as a window does after the user scrolled to the end.
void RepaintViewAtEnd(benchmark::State& state, std::int64_t count) {
  Fixture& f = MapOf(count);
  PlainWindow parent(nullptr, "bench");
  parent.resize(kScreenWidth, kScreenHeight);
  auto* view = new MapView(&parent, QString(), *f.map);
  parent.Create();
  parent.show();
  // The last screenful: the map's last line at the bottom of the viewport.
  const int lines_per_screen = view->viewport()->height() / view->UnitDown();
  view->verticalScrollBar()->setValue(static_cast<int>(f.index->Count()) + 1 - lines_per_screen);
  QImage screen(view->viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    view->viewport()->render(&screen);
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.counters["lines"] = static_cast<double>(f.index->Count());
  state.counters["viewport_h"] = screen.height();
}
void BM_ViewRepaint_1k(benchmark::State& state) { RepaintViewAtEnd(state, 1000); }
void BM_ViewRepaint_1M(benchmark::State& state) { RepaintViewAtEnd(state, 1000000); }

// Opening the view of a large map: its line index, scroll bars and placement.
void BM_OpenView_1M(benchmark::State& state) {
  Fixture& f = MapOf(1000000);
  for (auto _ : state) {
    PlainWindow parent(nullptr, "bench");
    parent.resize(kScreenWidth, kScreenHeight);
    auto* view = new MapView(&parent, QString(), *f.map);
    parent.Create();
    benchmark::DoNotOptimize(view->verticalScrollBar()->maximum());
  }
}

// Opening a map window builds the line index in one walk.
void BM_BuildLineIndex_1M(benchmark::State& state) {
  Fixture& f = MapOf(1000000);
  for (auto _ : state) {
    MapLineIndex index(*f.map);
    benchmark::DoNotOptimize(index.Count());
  }
}

BENCHMARK(BM_ViewRepaint_1k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewRepaint_1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintScreen_1k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintScreen_1M)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintScreen_Depth8000_Left)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintScreen_Depth8000_Right)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenView_1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLineIndex_1M)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
