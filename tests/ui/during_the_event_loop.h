#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

#include "crawl/crawl_progress.h"
#include "platform/print_jobs.h"

namespace veltrane::testing {

// Calls `act` once, on the first turn of the event loop on which `ready` holds.
// Each turn comes on a timer, so that it also comes inside a crawl's pump or a
// print job's.
inline void OnceWhen(std::function<bool()> ready, std::function<void()> act) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, ready, act] {
    if (!ready()) return;
    timer->stop();
    timer->deleteLater();
    act();
  });
  timer->start();
}

// Calls `act` once, in the first round of event handling inside the next crawl.
inline void DuringTheNextCrawl(std::function<void()> act) {
  OnceWhen([] { return ActiveProgressWindow != nullptr; }, std::move(act));
}

// Calls `act` once, on the first turn of the event loop during a print job.
inline void DuringThePrintJob(std::function<void()> act) {
  OnceWhen([] { return PrintJobs::Running(); }, std::move(act));
}

}  // namespace veltrane::testing
