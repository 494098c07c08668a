// The test program's own entry: Xlib is made safe for the threads that start the program on servers of
// their own before any other Xlib call.
#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "tests/shell/XWindows.h"

int main(int argc, char** argv)
{
    XInitThreads();
    IgnoreVanishedWindowErrors();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
