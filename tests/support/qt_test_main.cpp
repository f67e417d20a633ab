// GoogleTest main for the tests of the window layer: a QApplication, and no test
// may leave a window open.
#include "window_test_guard.h"

int main(int argc, char** argv) { return veltrane::testing::RunWindowTests(argc, argv, {}); }
