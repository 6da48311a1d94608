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

constexpr double kPowersOfTen[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
constexpr int kMostDigits = 6; // the most decimals written here; more go to snprintf

// p of the first "%.<p>f" of a format, -1 when it has no conversion.
int precisionOf(const char* format) {
    const char* percent = std::strstr(format, "%.");
    return percent ? std::atoi(percent + 2) : -1;
}

// The value in printed steps (10^-p), and whether it lies well inside its
// step; `units` is then the step it prints as.
bool inStep(double value, int precision, double& units) {
    if (precision > kMostDigits)
        return false;
    const double scaled = value * kPowersOfTen[precision];
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e12)
        return false;
    units = std::nearbyint(scaled);
    return std::fabs(scaled - units) < 0.5 - kEdgeMargin;
}

// The format with its "%.<p>f" replaced by `units` steps of 10^-p, as
// snprintf prints a value well inside that step. False when the format is
// not a plain "text %.<p>f text" or the text does not fit.
bool writeUnits(char* out, size_t size, const char* format, int precision, double units, bool negative) {
    const char* percent = std::strstr(format, "%.");
    const char* end = percent ? std::strchr(percent, 'f') : nullptr;
    if (!end || std::strchr(end + 1, '%') || std::memchr(format, '%', static_cast<size_t>(percent - format)))
        return false;
    char digits[32];
    int n = 0; // digits of |units|, least significant first
    for (long long u = static_cast<long long>(std::fabs(units)); u > 0 || n <= precision; u /= 10)
        digits[n++] = static_cast<char>('0' + u % 10);
    const size_t prefix = static_cast<size_t>(percent - format);
    const size_t suffix = std::strlen(end + 1);
    const size_t length = prefix + (negative ? 1 : 0) + n + (precision > 0 ? 1 : 0) + suffix;
    if (length + 1 > size)
        return false;
    char* p = out;
    std::memcpy(p, format, prefix);
    p += prefix;
    if (negative)
        *p++ = '-';
    for (int i = n - 1; i >= 0; --i) {
        *p++ = digits[i];
        if (i == precision && precision > 0)
            *p++ = '.';
    }
    std::memcpy(p, end + 1, suffix + 1);
    return true;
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
    line.reusable = line.precision >= 0 && inStep(value, line.precision, line.units);
    line.negative = std::signbit(value);
    if (!line.reusable ||
        !writeUnits(line.text, sizeof line.text, format, line.precision, line.units, line.negative))
        std::snprintf(line.text, sizeof line.text, format, value);
    return line.text;
}

} // namespace portique
