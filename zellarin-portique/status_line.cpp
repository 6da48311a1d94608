#include "status_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace portique {

namespace {

// Distance from a step's edge within which the text is formatted again,
// in steps.
constexpr double kEdgeMargin = 1e-6;

// p of the first "%.<p>f" of a format, -1 when it has no conversion.
int precisionOf(const char* format) {
    const char* percent = std::strstr(format, "%.");
    return percent ? std::atoi(percent + 2) : -1;
}

// The value in printed steps (10^-p), and whether it lies well inside its
// step; `units` is then the step it prints as.
bool inStep(double value, int precision, double& units) {
    const double scaled = value * std::pow(10.0, precision);
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e12)
        return false;
    units = std::nearbyint(scaled);
    return std::fabs(scaled - units) < 0.5 - kEdgeMargin;
}

} // namespace

const char* formatStatus(StatusLine& line, const char* format, double value) {
    if (format == line.format) {
        if (line.precision < 0)
            return line.text;
        double units = 0.0;
        if (line.reusable && inStep(value, line.precision, units) && units == line.units &&
            std::signbit(value) == line.negative)
            return line.text;
    } else {
        line.format = format;
        line.precision = precisionOf(format);
    }
    std::snprintf(line.text, sizeof line.text, format, value);
    line.reusable = line.precision >= 0 && inStep(value, line.precision, line.units);
    line.negative = std::signbit(value);
    return line.text;
}

} // namespace portique
