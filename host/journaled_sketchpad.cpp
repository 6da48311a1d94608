// Drawing calls into the journal.
#include "host/journaled_sketchpad.h"

#include <cstring>
#include <string>

#include "host/drawing.h"
#include "host/simulation.h"

namespace host {

namespace {

// Widens a colour so JsonArgs writes it as an unsigned number: 0xff0000ff becomes 4278190335, not
// a negative int.
long long number(DWORD colour) {
    return static_cast<long long>(colour);
}

// [x0, y0, x1, y1]
std::string corners(int x0, int y0, int x1, int y1) {
    JsonArgs args;
    for (int v : {x0, y0, x1, y1})
        args.num(static_cast<long long>(v));
    return args.text();
}

} // namespace

cvapi::Pen* JournaledSketchpad::SelectPen(cvapi::Pen* pen) {
    // The object is built by hand and passed through raw, so the array holds one object rather
    // than three separate numbers.
    std::string described = "null";
    if (pen)
        described = "{\"style\":" + std::to_string(pen->style) + ",\"width\":" + std::to_string(pen->width) +
                    ",\"colour\":" + std::to_string(number(pen->colour)) + "}";
    // The entry is recorded before the call is forwarded, and the wrapped surface's result is
    // returned unchanged.
    sim.record(vessel, "SelectPen", JsonArgs().raw(described).text());
    return surface.SelectPen(pen);
}

cvapi::Brush* JournaledSketchpad::SelectBrush(cvapi::Brush* brush) {
    std::string described = brush ? "{\"colour\":" + std::to_string(number(brush->colour)) + "}" : "null";
    sim.record(vessel, "SelectBrush", JsonArgs().raw(described).text());
    return surface.SelectBrush(brush);
}

DWORD JournaledSketchpad::SetTextColour(DWORD colour) {
    sim.record(vessel, "SetTextColour", JsonArgs().num(number(colour)).text());
    return surface.SetTextColour(colour);
}

bool JournaledSketchpad::PutText(int x, int y, const char* str, int len) {
    JsonArgs args;
    args.num(static_cast<long long>(x)).num(static_cast<long long>(y));
    // A null text or a negative len journals null for the text, but len itself is still recorded
    // and the call is still forwarded.
    if (str && len >= 0) {
        // memchr looks at no more than len bytes, unlike strlen.
        const void* nul = std::memchr(str, 0, static_cast<size_t>(len));
        // For example, len 5 over the bytes a b NUL c d journals "ab". Without a NUL, all len
        // bytes are taken.
        size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - str) : static_cast<size_t>(len);
        args.raw(jsonString(std::string(str, n)));
    } else {
        args.str(nullptr);
    }
    sim.record(vessel, "PutText", args.num(static_cast<long long>(len)).text());
    return surface.PutText(x, y, str, len);
}

void JournaledSketchpad::DrawLine(int x0, int y0, int x1, int y1) {
    sim.record(vessel, "DrawLine", corners(x0, y0, x1, y1));
    surface.DrawLine(x0, y0, x1, y1);
}

void JournaledSketchpad::DrawRectangle(int x0, int y0, int x1, int y1) {
    sim.record(vessel, "DrawRectangle", corners(x0, y0, x1, y1));
    surface.DrawRectangle(x0, y0, x1, y1);
}

} // namespace host
