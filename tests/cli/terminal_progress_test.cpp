#include "cli/terminal_progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "cli/interrupt.h"
#include "model/cancel_requested.h"

namespace veltrane {
namespace {

std::string ReadAll(int fd) {
  std::string text;
  char block[4096];
  ssize_t n;
  while ((n = ::read(fd, block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(n));
  return text;
}

TEST(TerminalProgress, StatusLineCutsToTheWidthAndHidesControlCharacters) {
  EXPECT_EQ(TerminalProgress::StatusLine(1, "index.htm", 80), "1 page parsed: index.htm");
  // Each control character turns into one question mark: the escape gives the first, CR and LF the
  // other two, and the printable [2J stays.
  EXPECT_EQ(TerminalProgress::StatusLine(12, "a\x1b[2J\r\nb.htm", 80),
            "12 pages parsed: a?[2J??b.htm");
  // A width of 40 gives 39 characters, which keeps the last column free; many terminals wrap once
  // it is filled.
  EXPECT_EQ(TerminalProgress::StatusLine(12, std::string(300, 'p'), 40).size(), 39u);
}

TEST(TerminalProgress, CtrlCAndSigtermActAsTheCancelButton) {
  // The handler stores the signal's number and sets CancelRequested, so that a crawl
  // that nothing pumps stops too; a map made after the signal clears CancelRequested,
  // and the next call of the progress (the one each file gets, or a pump) sets it again.
  // After the first signal both go back to their default.
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    SiteMap map;  // clears CancelRequested
    InstallInterruptHandler();
    ASSERT_EQ(std::raise(signal_number), 0);
    EXPECT_EQ(InterruptRequested, signal_number);
    EXPECT_TRUE(CancelRequested);
    for (const bool per_file : {true, false}) {
      SiteMap later;  // clears CancelRequested
      EXPECT_FALSE(CancelRequested);
      TerminalProgress progress(later, STDERR_FILENO, false);
      if (per_file) {
        progress.SetStatus(Str255("index.htm"));
      } else {
        progress.PumpMessages();
      }
      EXPECT_TRUE(CancelRequested) << per_file;
    }
    for (const int second : {SIGINT, SIGTERM}) {
      struct sigaction now;
      sigaction(second, nullptr, &now);
      EXPECT_EQ(now.sa_handler, SIG_DFL) << "a second signal ends the program";
    }
    InterruptRequested = 0;
    CancelRequested = false;
  }
  EXPECT_EQ(ExitCodeOfSignal(SIGINT), 130);
  EXPECT_EQ(ExitCodeOfSignal(SIGTERM), 143);
}

TEST(TerminalProgress, DrawsNothingWhenToldNotToAndClearsItsLineOtherwise) {
  for (const bool draw : {false, true}) {
    SCOPED_TRACE(draw ? "drawing" : "quiet");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    SiteMap map;
    {
      TerminalProgress progress(map, fds[1], draw);
      progress.SetStatus("index.htm");
      progress.InvalidateStatus();
      // Long enough for the first redraw to be due.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
      while (std::chrono::steady_clock::now() < until) {
        for (int i = 0; i < 10000; ++i) progress.PumpMessages();
      }
    }
    ::close(fds[1]);
    // The progress object is gone and the write end is closed by now; with a writer still open,
    // ReadAll would wait forever for the end of the data.
    const std::string shown = ReadAll(fds[0]);
    ::close(fds[0]);
    if (!draw) {
      EXPECT_EQ(shown, "");
    } else {
      EXPECT_NE(shown.find("0 pages parsed: index.htm"), std::string::npos) << shown;
      // The clearing sequence is four bytes long: CR, escape, [ and K.
      EXPECT_EQ(shown.substr(shown.size() - 4), "\r\x1b[K") << "the line is cleared at the end";
    }
  }
}

}  // namespace
}  // namespace veltrane
