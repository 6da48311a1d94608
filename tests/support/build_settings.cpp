// The test kit's settings for the tests of this build: its module
// libraries, its corvane command and, in the Windows build, a folder for
// the test trees on the same drive as the build's own paths (which under
// Wine have no drive letter).
#include "host_fixture.h"

namespace {

const bool given = [] {
    corvane::testing::Settings& s = corvane::testing::settings();
    s.modulesDir = CORVANE_MODULE_DIR;
#if defined(_WIN32)
    s.command = CORVANE_BINARY_DIR "/corvane.exe";
    s.treesDir = CORVANE_BINARY_DIR "/test-tmp";
#else
    s.command = CORVANE_BINARY_DIR "/corvane";
#endif
    return true;
}();

} // namespace
