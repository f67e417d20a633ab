#pragma once

#include <string>

namespace veltrane {

// What became of a save of the map text file, and the name it was asked for. The
// program that saved turns it into its own words.
struct MapFileOutcome {
  enum class Result {
    // Every byte was written and the file closed.
    Saved,
    // The file could not be created, or a write or the close failed.
    CouldNotWrite,
    // The progress told the writing to stop; the partly written file is gone.
    Stopped,
  };

  Result What = Result::CouldNotWrite;
  std::string FileName;

  bool Saved() const { return What == Result::Saved; }
};

}  // namespace veltrane
