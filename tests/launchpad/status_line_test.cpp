// The gantry's status line formatted only when its text can have changed:
// whatever the sequence of formats and values, the text is the one
// snprintf gives for the current format and value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "status_line.h"

namespace {

std::string printed(const char* format, double value) {
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TEST(GantryStatusLine, EveryTextIsWhatSnprintfGives) {
    const char* const metres = "Tower move : %.1f meters";
    const char* const degrees = "PTF2 rotation  : %.0f degrees";
    const char* const blocked = "PTF1 descent disable,lower PTF2";
    struct Sweep {
        const char* format;
        double from, to, step; // the values, in the format's unit
    };
    const Sweep sweeps[] = {
        // format   from    to     step
        {metres, 0.0, 65.0, 65.0 / 3000},                             // the tower travelling, a frame at a time
        {metres, 65.0, 0.0, -0.0137},     {metres, -0.3, 0.3, 0.001}, // through -0.0 and 0.0
        {metres, 0.04, 0.06, 1e-5},                                   // about an edge of a step
        {degrees, 0.0, 90.0, 0.003},      {degrees, 2.49, 2.51, 1e-6}, {blocked, 0.0, 10.0, 0.5},
    };
    portique::StatusLine line;
    long checked = 0;
    for (const Sweep& s : sweeps) {
        const long n = static_cast<long>(std::floor((s.to - s.from) / s.step));
        for (long i = 0; i <= n; ++i) {
            const double value = s.from + i * s.step;
            ASSERT_EQ(portique::formatStatus(line, s.format, value), printed(s.format, value))
                << s.format << " of " << value;
            ++checked;
        }
    }
    // Values that cannot be placed in a step, and formats taking turns.
    const double odd[] = {-0.0, 0.0, 0.05, -0.05, 0.25, 0.35, 1e300, -1e300, INFINITY, -INFINITY, NAN, 64.95};
    for (double value : odd)
        for (const char* format : {metres, degrees, metres, blocked, metres})
            ASSERT_EQ(portique::formatStatus(line, format, value), printed(format, value))
                << format << " of " << value;
    EXPECT_GT(checked, 10000);
}

} // namespace
