#include "cli/interrupt.h"

#include <cstring>

#include "model/cancel_requested.h"

namespace veltrane {
namespace {

void Handle(int signal_number, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

// sigaction may be called in a signal handler; both signals are masked while it runs.
extern "C" void OnInterrupt(int signal_number) {
  if (InterruptRequested == 0) InterruptRequested = signal_number;
  CancelRequested = true;
  Handle(SIGINT, SIG_DFL);
  Handle(SIGTERM, SIG_DFL);
}

// A signal ignored when the program starts (a job started with `nohup`, or in the
// background of a shell without job control) stays ignored.
void Catch(int signal_number, const struct sigaction& action) {
  struct sigaction before;
  if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) return;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

volatile std::sig_atomic_t InterruptRequested = 0;

void InstallInterruptHandler() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  action.sa_flags = SA_RESTART;
  Catch(SIGINT, action);
  Catch(SIGTERM, action);
}

}  // namespace veltrane
