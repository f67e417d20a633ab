#pragma once

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdio>
#include <string>

#include "mapfile/output_buffer.h"

namespace veltrane::testing {

// What `write` sends through an OutputBuffer of `capacity` bytes to a temporary file.
template <typename Write>
std::string CaptureOutput(std::size_t capacity, Write write) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  {
    OutputBuffer out(::fileno(file), capacity);
    write(out);
    EXPECT_TRUE(out.Flush());
  }
  std::string text;
  std::rewind(file);
  char block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  std::fclose(file);
  return text;
}

}  // namespace veltrane::testing
