#pragma once

#include <functional>

class QObject;

namespace veltrane {

// Keeps count of the print jobs in progress. A job lets the program's messages
// through while it prints, so a command that would release what a job prints
// (a map window, the main window) asks here first and, while a job runs, hands
// its action to WhenIdle instead of running it.
class PrintJobs {
 public:
  // Marks a job as running for the lifetime of the object.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  // Whether any print job is in progress.
  static bool Running();
  // Runs `action` now when no job runs; otherwise once the last job has ended,
  // on a later turn of the event loop (after the command that printed returned).
  // Actions run in the order they were handed in.
  static void WhenIdle(std::function<void()> action);
  // For a close that a window refused because a job holds it open: while a job
  // runs, `action` is handed to WhenIdle and runs then unless `context` is gone
  // by that time; when no job runs, nothing is done.
  static void RetryAfterJobs(QObject* context, std::function<void()> action);
};

}  // namespace veltrane
