// Painting of recorded drawing calls into a PNG file.
#include <algorithm>
#if !defined(CORVANE_NO_PNG)
#include <cairo.h>
#endif
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/hud/hud.h"
#include "host/text.h"

namespace host {

namespace {

constexpr int kMaxSide = 32767;       // pixels; the largest image the painter accepts
constexpr double kFontSize = 14.0;    // pixels
constexpr double kTabStop = 64.0;     // pixels between tab stops
constexpr double kDashPerWidth = 4.0; // painted dash and gap length, in pen widths
constexpr double kFarText = 1 << 22;  // pixels; text starting further left or up is not painted
constexpr int kMaxPenWidth = 1 << 16; // pixels; wider pens are painted this wide

// Characters of the bytes 0x80..0x9f in Windows-1252; 0: none there.
const unsigned short kHighControls[32] = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178,
};

void appendUtf8(std::string& out, unsigned c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

#if !defined(CORVANE_NO_PNG)
void setColour(cairo_t* cr, DWORD colour) {
    unsigned alpha = (colour >> 24) & 0xff;
    cairo_set_source_rgba(cr, (colour & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0,
                          ((colour >> 16) & 0xff) / 255.0, alpha == 0 ? 1.0 : alpha / 255.0);
}

// What is selected while painting.
struct State {
    bool pen = false; // a pen that draws (selected, style not 0)
    bool dashed = false;
    double penWidth = 1; // pixels
    DWORD penColour = 0;
    bool brush = false;
    DWORD brushColour = 0;
    DWORD textColour = kDefaultTextColour;
};

// Clips the segment a-b to the box [lo, hi] x [lo2, hi2]; false when
// nothing is left. t0 receives the fraction of a-b cut off at a.
bool clipSegment(double& ax, double& ay, double& bx, double& by, double xlo, double xhi, double ylo, double yhi,
                 double& t0) {
    double dx = bx - ax, dy = by - ay;
    double lo = 0, hi = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - xlo, xhi - ax, ay - ylo, yhi - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) {
            lo = std::max(lo, t);
        } else {
            hi = std::min(hi, t);
        }
    }
    if (lo > hi) {
        return false;
    }
    bx = ax + hi * dx;
    by = ay + hi * dy;
    ax += lo * dx;
    ay += lo * dy;
    t0 = lo;
    return true;
}

void setPen(cairo_t* cr, const State& s, double dashOffset) {
    setColour(cr, s.penColour);
    cairo_set_line_width(cr, s.penWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Square caps: a line covers both end pixels, and each dash grows by
    // half a width at either end, hence dashes a width shorter than drawn.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    if (s.dashed) {
        const double dashes[2] = {(kDashPerWidth - 1) * s.penWidth, (kDashPerWidth + 1) * s.penWidth};
        cairo_set_dash(cr, dashes, 2, dashOffset);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// Coordinates far outside the picture are brought near it before they
// reach cairo, whose fixed-point coordinates would wrap around; margin
// keeps pens and line caps of the moved edges off the picture.
void drawLine(cairo_t* cr, const State& s, const Op& op, int width, int height) {
    if (!s.pen) {
        return;
    }
    double ax = op.x0 + 0.5, ay = op.y0 + 0.5, bx = op.x1 + 0.5, by = op.y1 + 0.5; // pixel centres
    double margin = s.penWidth + 2;
    double t0 = 0;
    double length = std::hypot(bx - ax, by - ay);
    if (!clipSegment(ax, ay, bx, by, -margin, width + margin, -margin, height + margin, t0)) {
        return;
    }
    if (length == 0) {
        // cairo strokes nothing for a point with square caps: the pen's square.
        setColour(cr, s.penColour);
        cairo_rectangle(cr, ax - s.penWidth / 2, ay - s.penWidth / 2, s.penWidth, s.penWidth);
        cairo_fill(cr);
        return;
    }
    setPen(cr, s, t0 * length);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_stroke(cr);
}

void drawRectangle(cairo_t* cr, const State& s, const Op& op, int width, int height) {
    double margin = s.penWidth + 2;
    double left = std::clamp<double>(std::min(op.x0, op.x1), -margin, width + margin);
    double right = std::clamp<double>(std::max(op.x0, op.x1), -margin, width + margin);
    double top = std::clamp<double>(std::min(op.y0, op.y1), -margin, height + margin);
    double bottom = std::clamp<double>(std::max(op.y0, op.y1), -margin, height + margin);
    double w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) {
        return;
    }
    if (s.brush) {
        setColour(cr, s.brushColour);
        cairo_rectangle(cr, left, top, w, h);
        cairo_fill(cr);
    }
    if (!s.pen) {
        return;
    }
    double pw = s.penWidth;
    if (w <= 2 * pw || h <= 2 * pw) {
        // No room inside the outline: the pen covers the whole rectangle.
        setColour(cr, s.penColour);
        cairo_rectangle(cr, left, top, w, h);
        cairo_fill(cr);
        return;
    }
    setPen(cr, s, 0);
    cairo_rectangle(cr, left + pw / 2, top + pw / 2, w - pw, h - pw);
    cairo_stroke(cr);
}

void drawText(cairo_t* cr, const State& s, const Op& op, int width, int height) {
    if (op.text.empty() || op.x0 >= width || op.y0 >= height || op.x0 < -kFarText || op.y0 < -kFarText) {
        return;
    }
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    setColour(cr, s.textColour);
    // A tab moves on to the next tab stop, every kTabStop pixels from the
    // start of the text.
    double x = op.x0;
    const double y = op.y0 + font.ascent;
    size_t from = 0;
    for (;;) {
        const size_t tab = op.text.find('\t', from);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, windows1252ToUtf8(op.text.substr(from, tab - from)).c_str());
        if (tab == std::string::npos)
            break;
        double ignored;
        cairo_get_current_point(cr, &x, &ignored);
        x = op.x0 + (std::floor((x - op.x0) / kTabStop) + 1) * kTabStop;
        from = tab + 1;
    }
    cairo_new_path(cr);
}

std::string say(const std::string& what, cairo_status_t status) {
    return what + ": " + cairo_status_to_string(status);
}

// Paints the picture; returns the surface (the caller destroys it) or null
// with a message.
cairo_surface_t* paint(const std::vector<Op>& ops, int width, int height, std::optional<DWORD> backdrop,
                       std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height); // cleared to 0
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = say("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture",
                    cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    if (backdrop) {
        setColour(cr, *backdrop);
        cairo_paint(cr);
    }
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
    State s;
    for (const Op& op : ops) {
        switch (op.kind) {
        case OpKind::SelectPen:
            s.pen = op.pen != nullptr && op.style != 0;
            s.dashed = op.style == 2;
            s.penWidth = std::clamp(op.width, 1, kMaxPenWidth);
            s.penColour = op.colour;
            break;
        case OpKind::SelectBrush:
            s.brush = op.brush != nullptr;
            s.brushColour = op.colour;
            break;
        case OpKind::SetTextColour:
            s.textColour = op.colour;
            break;
        case OpKind::PutText:
            drawText(cr, s, op, width, height);
            break;
        case OpKind::DrawLine:
            drawLine(cr, s, op, width, height);
            break;
        case OpKind::DrawRectangle:
            drawRectangle(cr, s, op, width, height);
            break;
        }
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = say("cannot paint the picture", status);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return surface;
}
#endif // !CORVANE_NO_PNG

} // namespace

std::string windows1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c < 0xa0) {
            c = kHighControls[c - 0x80];
            if (c == 0) {
                c = 0xfffd;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

namespace {

bool sizeAccepted(int width, int height, std::string& message) {
    if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide)
        return true;
    message = "picture size " + std::to_string(width) + "x" + std::to_string(height) +
              " is outside 1x1..32767x32767 pixels";
    return false;
}

} // namespace

bool paintPixels(const std::vector<Op>& ops, int width, int height, std::vector<std::uint32_t>* pixels,
                 std::string* error, std::optional<DWORD> backdrop) {
    std::string message;
    bool ok = false;
    if (!sizeAccepted(width, height, message)) {
#if defined(CORVANE_NO_PNG)
    } else {
        message = "this build has no painter";
        (void)ops;
        (void)pixels;
        (void)backdrop;
#else
    } else if (cairo_surface_t* surface = paint(ops, width, height, backdrop, message)) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface); // bytes per row
        pixels->resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels->data() + static_cast<size_t>(y) * width, data + static_cast<size_t>(y) * stride,
                        static_cast<size_t>(width) * 4);
        cairo_surface_destroy(surface);
        ok = true;
#endif
    }
    if (!ok && error)
        *error = message;
    return ok;
}

bool sameOps(const std::vector<Op>& a, const std::vector<Op>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Op& x, const Op& y) {
        return x.kind == y.kind && x.x0 == y.x0 && x.y0 == y.y0 && x.x1 == y.x1 && x.y1 == y.y1 &&
               x.text == y.text && (x.pen != nullptr) == (y.pen != nullptr) &&
               (x.brush != nullptr) == (y.brush != nullptr) && x.style == y.style && x.width == y.width &&
               x.colour == y.colour;
    });
}

bool renderPng(const std::vector<Op>& ops, int width, int height, const std::string& path, std::string* error,
               std::optional<DWORD> backdrop) {
    std::string message;
    bool ok = false;
    if (!sizeAccepted(width, height, message)) {
#if defined(CORVANE_NO_PNG)
    } else {
        // A build without the painter (no cairo: the Windows build).
        message = "this build has no PNG painter";
        (void)ops;
        (void)path;
        (void)backdrop;
#else
    } else if (cairo_surface_t* surface = paint(ops, width, height, backdrop, message)) {
        std::string part = path + ".part";
        cairo_status_t status = cairo_surface_write_to_png(surface, part.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            message = say("cannot write " + part, status);
            std::remove(part.c_str());
        } else if (!host::replaceFile(part, path)) {
            message = "cannot rename " + part + " to " + path + ": " + std::strerror(errno);
            std::remove(part.c_str());
        } else {
            ok = true;
        }
#endif
    }
    if (!ok && error) {
        *error = message;
    }
    return ok;
}

} // namespace host
