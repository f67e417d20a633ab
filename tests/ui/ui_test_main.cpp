// GoogleTest main for the tests of the program's windows: every test starts with
// the program's globals as they are when the program starts, and no test may
// leave a window open.
#include "program_globals.h"
#include "window_test_guard.h"

int main(int argc, char** argv) {
  return veltrane::testing::RunWindowTests(argc, argv, veltrane::testing::ResetProgramGlobals);
}
