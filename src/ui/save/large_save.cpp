/*
 * Runs a save through a caller's writing function, adding a question and a progress window when
 * the size exceeds the threshold.
 */
#include "ui/save/large_save.h"

#include "platform/input_hand_back.h"
#include "platform/message_box.h"
#include "ui/save/save_progress_window.h"

namespace veltrane {
namespace {

constexpr std::uint64_t kMegabyte = 1'000'000;

bool ConfirmSize(std::uint64_t size, QWidget* owner) {
  const QString text =
      QStringLiteral("The map file will be %1 MB. Save it?").arg(MegabytesOf(size));
  return MessageBox(text, QStringLiteral("Save Map"), MB_OKCANCEL, owner) == IDOK;
}

}  // namespace

// Rounds up, so 100,000,001 bytes are shown as 101 MB.
std::uint64_t MegabytesOf(std::uint64_t bytes) { return (bytes + kMegabyte - 1) / kMegabyte; }

bool RunSave(const QString& file_name, std::uint64_t size, QWidget* owner, const SaveWriting& write,
             std::uint64_t threshold) {
  if (size <= threshold) return write(nullptr);
  if (!ConfirmSize(size, owner)) return false;
  const InputHandBack input_before(owner);
  bool saved;
  {
    // The inner scope destroys the progress window before the input is handed back.
    SaveProgressWindow progress(owner, file_name, size);
    saved = write(&progress);
  }
  input_before.HandBack();
  return saved;
}

}  // namespace veltrane
