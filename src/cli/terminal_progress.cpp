#include "cli/terminal_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/interrupt.h"
#include "model/cancel_requested.h"

namespace veltrane {
namespace {

constexpr auto kFirstDraw = std::chrono::milliseconds(200);
constexpr auto kRedraw = std::chrono::milliseconds(100);
// Calls between two looks at the clock: per byte, and per node.
constexpr std::uint32_t kPumpsPerLook = 4096;
constexpr std::uint32_t kStatusesPerLook = 64;

void CopyInterrupt() {
  if (InterruptRequested != 0) CancelRequested = true;
}

}  // namespace

void WriteProgressText(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;  // a progress line is not worth retrying for
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

TerminalProgress::TerminalProgress(const SiteMap& map, int fd, bool draw)
    : map_(map), fd_(fd), draw_(draw), next_draw_(std::chrono::steady_clock::now() + kFirstDraw) {
  winsize size{};
  if (draw_ && ::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) width_ = size.ws_col;
}

TerminalProgress::~TerminalProgress() {
  if (drawn_) WriteProgressText(fd_, "\r\x1b[K");
}

void TerminalProgress::SetStatus(const Str255& path) {
  CopyInterrupt();
  if (!draw_) return;
  path_ = path;
  Tick(kPumpsPerLook / kStatusesPerLook);
}

void TerminalProgress::InvalidateStatus() { CopyInterrupt(); }

void TerminalProgress::PumpMessages() {
  CopyInterrupt();
  if (draw_) Tick(1);
}

// The interrupt flag is copied once for the run: a Ctrl+C that comes during it is
// seen at the next pump.
std::size_t TerminalProgress::PumpMessagesFor(std::size_t bytes) {
  if (bytes == 0) return 0;
  CopyInterrupt();
  if (CancelRequested) return 1;
  if (draw_) Tick(bytes);
  return bytes;
}

void TerminalProgress::Tick(std::size_t pumps) {
  ticks_ += pumps;
  if (ticks_ < kPumpsPerLook) return;
  ticks_ = 0;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_draw_) return;
  next_draw_ = now + kRedraw;
  Draw();
}

void TerminalProgress::Draw() {
  const auto pages = static_cast<std::int64_t>(map_.Visited.Size());
  WriteProgressText(fd_, "\r" + StatusLine(pages, path_.View(), width_) + "\x1b[K");
  drawn_ = true;
}

std::string TerminalProgress::StatusLine(std::int64_t pages, std::string_view path,
                                         std::size_t width) {
  std::string line = std::to_string(pages) + (pages == 1 ? " page" : " pages") + " parsed: ";
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    line += (b < 0x20 || b == 0x7F) ? '?' : c;
  }
  // Keep the last column free, so the terminal does not wrap.
  const std::size_t room = width > 1 ? width - 1 : 1;
  if (line.size() > room) line.resize(room);
  return line;
}

}  // namespace veltrane
