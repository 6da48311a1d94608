// A Sketchpad that writes each drawing call of a module into the journal,
// with its arguments, and passes it on to the surface it wraps.
#pragma once

#include "corvane/sketchpad.h"

namespace host {

class Simulation;
struct Vessel;

// Journal entries (the vessel is the one drawing):
//   SelectPen      [{"style":S,"width":W,"colour":C}] or [null]
//   SelectBrush    [{"colour":C}] or [null]
//   SetTextColour  [C]
//   PutText        [x, y, "bytes", len]: the bytes taken (up to len or the
//                  first NUL), one character per byte; null for a null text
//   DrawLine       [x0, y0, x1, y1]
//   DrawRectangle  [left, top, right, bottom]
// Colours C are the host's 0xAABBGGRR numbers; style and width are the
// pen's when it is selected (the module may change or release it later).
class JournaledSketchpad : public cvapi::Sketchpad {
public:
    JournaledSketchpad(Simulation& sim, Vessel* vessel, cvapi::Sketchpad& surface)
        : sim(sim), vessel(vessel), surface(surface) {}
    cvapi::Pen* SelectPen(cvapi::Pen* pen) override;
    cvapi::Brush* SelectBrush(cvapi::Brush* brush) override;
    DWORD SetTextColour(DWORD colour) override;
    bool PutText(int x, int y, const char* str, int len) override;
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void DrawRectangle(int x0, int y0, int x1, int y1) override;

private:
    Simulation& sim;
    Vessel* vessel;
    cvapi::Sketchpad& surface;
};

} // namespace host
