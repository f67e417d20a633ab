/*
 * Runs a program in a forked child, waits for it with a deadline, and hands back its exit code and
 * output. The output streams go to temporary files and not to pipes, so the child can write any
 * amount without blocking while the parent only waits. The files are read after the wait has
 * ended, when the child writes no more.
 */
#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace veltrane::testing {
namespace {

std::string Slurp(std::FILE* file) {
  std::string text;
  // The child inherited this file's offset through fork, so the position stands after its last
  // output and must go back to the start.
  std::rewind(file);
  char block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  return text;
}

// Waits for `pid` for at most `timeout_seconds`, then kills it; true when it was killed.
bool WaitOrKill(pid_t pid, int timeout_seconds, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return false;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(pause);
    // The pause doubles from 1 ms while it is below 50, so it goes 1, 2, 4, 8, 16, 32, 64 and
    // stays at 64: short runs are noticed quickly and long ones cost little polling.
    if (pause < std::chrono::milliseconds(50)) pause *= 2;
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return true;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& stdout_path, int interrupt_after_ms, int timeout_seconds,
                      int interrupt_signal) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // The entries point into `program` and `args`, which outlive the call to execv; the list must
  // end with a null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, STDIN_FILENO);
    int out_fd = ::fileno(out);
    if (!stdout_path.empty()) out_fd = ::open(stdout_path.c_str(), O_WRONLY);
    ::dup2(out_fd, STDOUT_FILENO);
    ::dup2(::fileno(err), STDERR_FILENO);
    ::execv(program.c_str(), argv.data());
    // Reached only when execv fails. _Exit skips the exit handlers and stream buffers that the
    // child copied from the test process.
    std::_Exit(127);
  }
  if (interrupt_after_ms >= 0) {
    ::usleep(static_cast<useconds_t>(interrupt_after_ms) * 1000);
    ::kill(pid, interrupt_signal);
  }
  ProgramRun run;
  int status = 0;
  run.timed_out = WaitOrKill(pid, timeout_seconds, status);
  // A program ended by a signal has no exit status, so exit_code keeps its -1.
  if (!run.timed_out && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.out = Slurp(out);
  run.err = Slurp(err);
  std::fclose(out);
  std::fclose(err);
  return run;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace veltrane::testing
