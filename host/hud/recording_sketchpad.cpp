// Recording of a module's drawing calls.
#include <cstring>

#include "host/hud/hud.h"

namespace host {

// With a null pen the op keeps style 0, width 0 and colour 0. Returns the pen selected before,
// which is null on the first call, so the module can restore it.
cvapi::Pen* RecordingSketchpad::SelectPen(cvapi::Pen* pen) {
    Op op;
    op.kind = OpKind::SelectPen;
    op.pen = pen;
    if (pen) {
        op.style = pen->style;
        op.width = pen->width;
        op.colour = pen->colour;
    }
    ops_.push_back(op);
    cvapi::Pen* previous = pen_;
    pen_ = pen;
    return previous;
}

// A null brush records colour 0. As with SelectPen, the previous brush is returned for restoring.
cvapi::Brush* RecordingSketchpad::SelectBrush(cvapi::Brush* brush) {
    Op op;
    op.kind = OpKind::SelectBrush;
    op.brush = brush;
    if (brush) {
        op.colour = brush->colour;
    }
    ops_.push_back(op);
    cvapi::Brush* previous = brush_;
    brush_ = brush;
    return previous;
}

// The first call returns kDefaultTextColour.
DWORD RecordingSketchpad::SetTextColour(DWORD colour) {
    Op op;
    op.kind = OpKind::SetTextColour;
    op.colour = colour;
    ops_.push_back(op);
    DWORD previous = textColour_;
    textColour_ = colour;
    return previous;
}

bool RecordingSketchpad::PutText(int x, int y, const char* str, int len) {
    Op op;
    op.kind = OpKind::PutText;
    op.x0 = x;
    op.y0 = y;
    // A rejected call still records a PutText op at (x, y) with empty text, so the op sequence
    // keeps every call.
    bool given = str != nullptr && len >= 0;
    if (given) {
        // memchr looks at no more than len bytes, unlike strlen.
        const void* nul = std::memchr(str, 0, static_cast<size_t>(len));
        // For example, "ab\0c" with len 4 gives n = 2; with no NUL within len bytes, n = len.
        size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - str) : static_cast<size_t>(len);
        op.text.assign(str, n);
    }
    ops_.push_back(std::move(op));
    return given;
}

void RecordingSketchpad::DrawLine(int x0, int y0, int x1, int y1) {
    Op op;
    op.kind = OpKind::DrawLine;
    op.x0 = x0;
    op.y0 = y0;
    op.x1 = x1;
    op.y1 = y1;
    ops_.push_back(op);
}

void RecordingSketchpad::DrawRectangle(int x0, int y0, int x1, int y1) {
    Op op;
    op.kind = OpKind::DrawRectangle;
    op.x0 = x0;
    op.y0 = y0;
    op.x1 = x1;
    op.y1 = y1;
    ops_.push_back(op);
}

} // namespace host
