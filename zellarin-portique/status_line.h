// The gantry's status line, formatted only when its text can have changed:
// most frames the chosen control's position moves by less than the line
// shows.
#pragma once

namespace portique {

// The last text and what it was formatted from.
struct StatusLine {
    const char* format = nullptr; // at most one conversion, "%.<p>f" of a double
    int precision = -1;           // p of the conversion; -1: the format has none
    double units = 0.0;           // the value in steps of 10^-p, rounded, as printed
    bool negative = false;        // printed with a minus sign (also -0.0)
    bool reusable = false;        // whether `units` may stand for the text
    char text[256] = {};
};

// The text snprintf gives for `format` and `value` (at most 255
// characters). It is kept unless the format changed, or the value left the
// printed step of the text (10^-p) or its sign changed. A value well inside
// a step (more than 10^-6 of a step from either edge, where rounding cannot
// tip it) is written here as that step's digits; any other goes through
// snprintf.
const char* formatStatus(StatusLine& line, const char* format, double value);

} // namespace portique
