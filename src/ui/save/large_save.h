#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "mapfile/write_progress.h"

class QWidget;

namespace veltrane {

// Files larger than this (100 MB) are saved only after a question, with progress.
inline constexpr std::uint64_t kLargeSaveBytes = 100'000'000;

// The writing of a save: it writes the file, reports each block to `progress`
// (null: no progress is shown) and stops when it says so; true when saved.
using SaveWriting = std::function<bool(WriteProgress* progress)>;

// Runs a save of `size` bytes to `file_name`, which `write` does, for `owner`.
// A file of at most `threshold` bytes is written at once, as it always was.
// A larger one first gets the question "The map file will be N MB. Save it?"
// (N the size in MB of 1,000,000 bytes, rounded up; OK and Cancel): Cancel
// writes nothing. Then, while it is written, the progress window with Cancel. Every
// kind of file a map is saved as goes through here. Returns what `write`
// returned, or false when the question was answered Cancel.
bool RunSave(const QString& file_name, std::uint64_t size, QWidget* owner, const SaveWriting& write,
             std::uint64_t threshold = kLargeSaveBytes);

// The size in MB of `bytes` as the question shows it.
std::uint64_t MegabytesOf(std::uint64_t bytes);

}  // namespace veltrane
