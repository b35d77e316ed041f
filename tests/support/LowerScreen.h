#pragma once

#include <gtest/gtest.h>

// Runs one test of this test program again, in a child process whose only
// screen begins 300 pixels below the top of the desktop, as a screen set
// under another one does: its usable area does not start at 0, so that code
// which leaves out the area's top gives other heights there.
namespace LowerScreen {

// Whether the test passed there; when not, with what it reported.
::testing::AssertionResult Passes(const char *test);

} // namespace LowerScreen
