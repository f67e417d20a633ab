#pragma once

#include <string>

namespace veltrane {

// What became of a file written whole (WriteWholeFile).
enum class FileOutcome {
  Written,     // every byte reached the file and it was closed
  NotWritten,  // it could not be created, or a write or the close failed
  Cancelled,   // the progress stopped it; the partly written file is gone
};

// What became of a save of the map, and the name it was asked for. The program that
// saved turns it into its own words.
struct MapFileOutcome {
  FileOutcome What = FileOutcome::NotWritten;
  std::string FileName;

  bool Saved() const { return What == FileOutcome::Written; }
};

}  // namespace veltrane
