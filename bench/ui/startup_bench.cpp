// Start-up time to the first painted frame: from the construction of the
// application object to the end of the first paint of the frame's backdrop
// client, the About window open above it. Beside it, the same for a bare Qt
// main window with an empty MDI area, which shows what Qt itself costs.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another (run it
// under Xvfb with QT_QPA_PLATFORM=xcb for a real X server).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <cstring>

#include "platform/mdi_client.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/map_application.h"

namespace {

// Notes when its widget has been painted.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
  bool Painted() const { return painted_; }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_ = true;
    return false;
  }

 private:
  bool painted_ = false;
};

void WaitForPaint(const PaintWatch& watch) {
  // The paint runs inside processEvents, so once the flag is seen it is done.
  while (!watch.Painted()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();
}

void StartToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    {
      veltrane::MapApplication app;
      app.InitInstance();
      auto* frame = dynamic_cast<veltrane::MainFrame*>(app.MainWindow());
      PaintWatch watch(frame->ClientWindow()->viewport());
      WaitForPaint(watch);
      state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void BareQtWindowToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    {
      QMainWindow window;
      auto* area = new QMdiArea;
      window.setCentralWidget(area);
      PaintWatch watch(area->viewport());
      window.showMaximized();
      WaitForPaint(watch);
      state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A whole start as the user sees it: a new process of this program (loading
// Qt, making the QApplication, then the start-up above) until its first paint,
// when the child process ends itself.
constexpr char kChildFlag[] = "--first-paint-child";
const char* self_path = nullptr;

int RunFirstPaintChild(int argc, char** argv) {
  QApplication qt(argc, argv);
  veltrane::MapApplication app;
  app.InitInstance();
  auto* frame = dynamic_cast<veltrane::MainFrame*>(app.MainWindow());
  PaintWatch watch(frame->ClientWindow()->viewport());
  WaitForPaint(watch);
  return 0;
}

void ProcessStartToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    QProcess child;
    child.start(QString::fromLocal8Bit(self_path), {QString::fromLatin1(kChildFlag)});
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
      state.SkipWithError("the child process failed");
      return;
    }
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
  }
}

// The first start in the process loads the resources, fonts and styles cold;
// it runs once, before the warm repetitions.
BENCHMARK(StartToFirstPaint)
    ->Name("ColdStartToFirstPaint")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareQtWindowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ProcessStartToFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 2 && std::strcmp(argv[1], kChildFlag) == 0) return RunFirstPaintChild(argc, argv);
  self_path = argv[0];
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
