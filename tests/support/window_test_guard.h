#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace veltrane::testing {

// Runs around every test of a window test program. Before the test, `reset`
// puts the program's globals back as they are when the program starts. After it,
// once the windows the test closed are gone (they go on a later turn of the event
// loop), each top-level window still shown fails the test and is hidden, so that
// the next test does not start with it.
class WindowTestGuard : public ::testing::EmptyTestEventListener {
 public:
  explicit WindowTestGuard(std::function<void()> reset);
  void OnTestStart(const ::testing::TestInfo& test) override;
  void OnTestEnd(const ::testing::TestInfo& test) override;

 private:
  std::function<void()> reset_;
};

// The main of a window test program: a QApplication (on Qt's offscreen platform
// unless another one is asked for) and every test run under a WindowTestGuard
// with `reset` (may be empty).
int RunWindowTests(int argc, char** argv, std::function<void()> reset);

}  // namespace veltrane::testing
