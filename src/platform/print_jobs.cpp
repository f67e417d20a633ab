/*
 * Counts running print jobs and holds back actions that must wait for them. When the last Scope
 * ends, a zero timer runs the waiting actions from the event loop, not from inside the destructor.
 */
#include "platform/print_jobs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace veltrane {
namespace {

int running_jobs = 0;
std::vector<std::function<void()>> waiting_actions;

void RunWaitingActions() {
  // A new job may have begun before the timer fired; the actions then stay queued until its Scope
  // ends.
  if (running_jobs > 0) return;
  std::vector<std::function<void()>> actions;
  // Emptied first, so an action that queues another does not change the list being walked.
  actions.swap(waiting_actions);
  for (auto& action : actions) action();
}

}  // namespace

PrintJobs::Scope::Scope() { ++running_jobs; }

PrintJobs::Scope::~Scope() {
  --running_jobs;
  if (running_jobs == 0 && !waiting_actions.empty())
    QTimer::singleShot(0, QCoreApplication::instance(), RunWaitingActions);
}

bool PrintJobs::Running() { return running_jobs > 0; }

void PrintJobs::WhenIdle(std::function<void()> action) {
  if (running_jobs == 0) {
    action();
    return;
  }
  waiting_actions.push_back(std::move(action));
}

void PrintJobs::RetryAfterJobs(QObject* context, std::function<void()> action) {
  if (running_jobs == 0) return;
  WhenIdle([guard = QPointer<QObject>(context), action = std::move(action)] {
    if (guard != nullptr) action();
  });
}

}  // namespace veltrane
