// The head-up display picture: what a vessel module draws on its Sketchpad
// during clbkDrawHUD, recorded and then painted into a PNG image of the
// viewport's size. The picture holds only what the module drew, over a fully
// transparent black background (so it can be laid over a rendered view and
// undrawn pixels are told apart from drawn ones); colours are the module's
// 0xAABBGGRR colours (red in the lowest byte, alpha byte 0 opaque, otherwise
// the opacity 0x01..0xff), blended in drawing order. Conventions: pixel
// coordinates have the origin at the top left with y downwards, and the
// integer coordinate n names the pixel whose centre is at n + 0.5, so 1-px
// lines are drawn through pixel centres (half-pixel offsets) and stay crisp.
// A line covers both end pixels. A rectangle (left, top, right, bottom)
// covers the columns left..right-1 and rows top..bottom-1 (right and bottom
// exclusive, corners in either order): first filled with the brush, then
// outlined with the pen, the outline lying inside the rectangle. Pen width
// 0 or less draws 1 px; style 0 draws nothing, 2 dashes of 4 widths on and 4
// off, any other style is solid. Text is a 14-px sans font with the top left
// of the line at (x, y); a tab moves on to the next multiple of 64 px
// from x; the module's single-byte text (Windows-1252) is converted to UTF-8. Nothing has been selected at the
// start of a frame: no pen, no brush, text colour kDefaultTextColour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corvane/sketchpad.h"
#include "host/drawing.h"

namespace host {

// Text colour before the module sets one: opaque white.
constexpr DWORD kDefaultTextColour = 0x00ffffff;

enum class OpKind { SelectPen, SelectBrush, SetTextColour, PutText, DrawLine, DrawRectangle };

// One recorded drawing call. Only the fields of its kind are set.
struct Op {
    OpKind kind = OpKind::DrawLine;
    // Pixels. DrawLine: (x0, y0) to (x1, y1); DrawRectangle: left, top,
    // right, bottom; PutText: (x0, y0) is the top left of the text.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string text; // PutText: the bytes given, up to len or the first NUL
    // SelectPen / SelectBrush: the object selected (null: none). Kept to
    // identify it only; the module may change or delete it afterwards, so
    // painting uses the copies of its state below.
    const cvapi::Pen* pen = nullptr;
    const cvapi::Brush* brush = nullptr;
    int style = 0;    // SelectPen: the pen's style then (0 none, 1 solid, 2 dashed)
    int width = 0;    // SelectPen: the pen's width then, pixels
    DWORD colour = 0; // SelectPen / SelectBrush: the object's colour then; SetTextColour: the colour
};

// A Sketchpad that records every call in order. The base class's destructor
// lives in corvanehost, so whoever links this links corvanehost too.
class RecordingSketchpad : public cvapi::Sketchpad {
public:
    cvapi::Pen* SelectPen(cvapi::Pen* pen) override;
    cvapi::Brush* SelectBrush(cvapi::Brush* brush) override;
    DWORD SetTextColour(DWORD colour) override;
    // Records the bytes of str up to len or its first NUL, whichever comes
    // first (never reading beyond len bytes). A null str or a negative len
    // is recorded as empty text and returns false.
    bool PutText(int x, int y, const char* str, int len) override;
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void DrawRectangle(int x0, int y0, int x1, int y1) override;

    const std::vector<Op>& ops() const { return ops_; }
    cvapi::Pen* pen() const { return pen_; }
    cvapi::Brush* brush() const { return brush_; }
    DWORD textColour() const { return textColour_; }

private:
    std::vector<Op> ops_;
    cvapi::Pen* pen_ = nullptr;
    cvapi::Brush* brush_ = nullptr;
    DWORD textColour_ = kDefaultTextColour;
};

// Windows-1252 text to UTF-8 (bytes without a character there become U+FFFD).
std::string windows1252ToUtf8(const std::string& text);

// Paints ops as described at the top of this file into a width x height
// picture (pixels, 1..32767 each) and writes it as a PNG file at path,
// through path + ".part" renamed at the end so a failure leaves no partial
// file. With a backdrop colour the picture starts filled with it instead of
// transparent (for pictures looked at on their own). Returns false with a
// message in *error (when given) on failure.
bool renderPng(const std::vector<Op>& ops, int width, int height, const std::string& path, std::string* error,
               std::optional<DWORD> backdrop = std::nullopt);

// Paints ops as renderPng does into *pixels: width x height pixels, top row
// first, each a native 32-bit 0xAARRGGBB value with premultiplied alpha
// (for a texture laid over a rendered view). Returns false with a message in
// *error (when given) on failure, or in a build without the painter.
bool paintPixels(const std::vector<Op>& ops, int width, int height, std::vector<std::uint32_t>* pixels,
                 std::string* error, std::optional<DWORD> backdrop = std::nullopt);

// Whether two recordings paint the same picture.
bool sameOps(const std::vector<Op>& a, const std::vector<Op>& b);

} // namespace host
