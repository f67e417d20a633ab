/*
 * Lets a running crawl be stopped with Ctrl+C through one polled flag.
 */
#include "cli/interrupt.h"

#include <cstring>

namespace veltrane {
namespace {

extern "C" void OnInterrupt(int) { InterruptRequested = 1; }

}  // namespace

volatile std::sig_atomic_t InterruptRequested = 0;

void InstallInterruptHandler() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESTART resumes restartable system calls instead of failing them with EINTR.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace veltrane
