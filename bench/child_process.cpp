/*
 * Measures what a child process costs and narrows the processors it may run on. RunChild spawns
 * the program and blocks in wait4, which hands back the exit status and the resource usage
 * together. CorePin sets the affinity mask of the calling thread and puts the former one back when
 * destroyed. Children inherit that mask when they start, so the pin has to exist before RunChild
 * is called, and must be destroyed on the thread that made it.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace veltrane::bench {
namespace {

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; }

// The processors to pin `cores` of: the chosen ones, else the first allowed; fewer when
// there are not enough.
std::vector<int> ChosenCpus(int cores, const cpu_set_t& allowed) {
  std::vector<int> cpus;
  if (const char* chosen = std::getenv("VELTRANE_BENCH_CPUS"); chosen != nullptr && *chosen) {
    std::stringstream list(chosen);
    std::string item;
    while (static_cast<int>(cpus.size()) < cores && std::getline(list, item, ',')) {
      cpus.push_back(std::atoi(item.c_str()));
    }
    // A chosen list is final even when short: "3,4" with 3 cores gives two processors, and CorePin
    // then pins nothing.
    return cpus;
  }
  for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<int>(cpus.size()) < cores; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  return cpus;
}

}  // namespace

ChildUse RunChild(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  // posix_spawn does not search PATH, so the first argument must be a usable path.
  const int started = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ChildUse use;
  if (started != 0) return use;
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid) return use;
  use.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  use.UserSeconds = Seconds(usage.ru_utime);
  use.SystemSeconds = Seconds(usage.ru_stime);
  use.CpuSeconds = use.UserSeconds + use.SystemSeconds;
  use.PeakRssKb = usage.ru_maxrss;
  // A child killed by a signal also gives -1, but with its times filled in; CpuSeconds tells it
  // from one that never started.
  use.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return use;
}

CorePin::CorePin(int cores) {
  if (cores <= 0) return;
  cpu_set_t before;
  CPU_ZERO(&before);
  if (::sched_getaffinity(0, sizeof before, &before) != 0) return;
  const std::vector<int> cpus = ChosenCpus(cores, before);
  if (static_cast<int>(cpus.size()) < cores) return;
  cpu_set_t pinned;
  CPU_ZERO(&pinned);
  for (const int cpu : cpus) CPU_SET(cpu, &pinned);
  if (::sched_setaffinity(0, sizeof pinned, &pinned) != 0) return;
  // Saved only after the pin took hold: the earlier returns leave pinned_ false, and the
  // destructor then restores nothing.
  saved_.resize(sizeof before);
  std::memcpy(saved_.data(), &before, sizeof before);
  pinned_ = true;
}

CorePin::~CorePin() {
  if (!pinned_) return;
  cpu_set_t before;
  std::memcpy(&before, saved_.data(), sizeof before);
  ::sched_setaffinity(0, sizeof before, &before);
}

}  // namespace veltrane::bench
