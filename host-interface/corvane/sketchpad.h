// The host's drawing surface for head-up displays, with the pens and
// brushes that modules create through cvapiCreatePen / cvapiCreateBrush.
//
// Colours are in the host's colour format: 0xAABBGGRR, red in the lowest
// byte; an alpha byte of 0 means opaque, any other value is the opacity
// (0x01 almost clear .. 0xff opaque).
#pragma once

#include "corvane/types.h"

namespace cvapi {

// Opaque drawing objects. Owned by whoever created them.
class Pen;
class Brush;

// Drawing surface handed to VESSEL3::clbkDrawHUD. Coordinates are pixels,
// origin at the top left, y downwards. The surface is valid only during
// the call; pens and brushes stay selected until changed.
class CVAPI Sketchpad {
public:
    virtual ~Sketchpad();
    // Selects the pen for lines and outlines; null: none. Returns the previous.
    virtual Pen* SelectPen(Pen* pen) = 0;
    // Selects the brush that fills shapes; null: shapes are not filled.
    virtual Brush* SelectBrush(Brush* brush) = 0;
    // Sets the colour of text; returns the previous colour.
    virtual DWORD SetTextColour(DWORD colour) = 0;
    // Writes len characters of str with the top left at (x, y).
    virtual bool PutText(int x, int y, const char* str, int len) = 0;
    // Draws a line from (x0, y0) to (x1, y1) with the current pen.
    virtual void DrawLine(int x0, int y0, int x1, int y1) = 0;
    // Draws a rectangle given left, top, right, bottom: filled with the
    // current brush, outlined with the current pen.
    virtual void DrawRectangle(int x0, int y0, int x1, int y1) = 0;
};

} // namespace cvapi
