// The head-up display picture: recording of Sketchpad calls and their
// painting into a PNG file, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cairo.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

#include "host/hud/hud.h"

namespace {

namespace fs = std::filesystem;
using host::Op;
using host::OpKind;

// A pixel as stored in the picture: alpha and premultiplied colour, 0..255.
struct Pixel {
    // Channels in the order Picture::at unpacks them: a from bits 24..31 of the cairo word, r from
    // 16..23, g from 8..15, b from 0..7. Colour channels are premultiplied, so a half-clear pure
    // red reads {128, 128, 0, 0}, not {128, 255, 0, 0}.
    int a, r, g, b;
};

// Lets gtest print a Pixel in failure messages, channels in the same a, r, g, b order as the
// struct.
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "{a " << p.a << " r " << p.r << " g " << p.g << " b " << p.b << "}";
}

// True when every one of the four channels differs by at most tolerance; a tolerance of 0 demands
// an exact match, 1 or 2 absorbs rounding in blending and premultiplication.
bool near(const Pixel& p, const Pixel& q, int tolerance) {
    return std::abs(p.a - q.a) <= tolerance && std::abs(p.r - q.r) <= tolerance &&
           std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

// What an untouched pixel of a rendered picture reads as: fully transparent, with zero colour
// because colour is premultiplied.
const Pixel kClear{0, 0, 0, 0};

// A PNG file read back through cairo (ARGB32: one native-endian 32-bit word
// per pixel, alpha in the top byte, colour premultiplied by alpha).
class Picture {
public:
    // cairo_image_surface_create_from_png returns an error surface rather than null when the file
    // cannot be read, so the destructor may always destroy surface_, and ok() tells whether the
    // picture loaded.
    explicit Picture(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Picture() { cairo_surface_destroy(surface_); }
    // Copies would share surface_ and destroy it twice, so Picture is held through unique_ptr or
    // on the stack.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Check this before width, height or at: an error surface has no pixel data to index.
    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    // No bounds check: the caller keeps 0 <= x < width() and 0 <= y < height(). Rows are located
    // by the stride, which may exceed 4 * width.
    Pixel at(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        // Reading the pixel as one uint32_t matches cairo's native-endian word, so the shifts
        // below work on either byte order.
        uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        return Pixel{int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
    }

private:
    cairo_surface_t* surface_;
};

// Each test gets a fresh temporary folder, so file names such as hud.png never collide between
// tests and nothing is left behind.
class RenderPng : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the buffer of pattern is
        // passed and then kept as the folder path; a fatal failure here stops the test before its
        // body runs.
        std::string pattern = (fs::temp_directory_path() / "corvane-hud-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Removes the folder with every picture and leftover file the test wrote.
    void TearDown() override { fs::remove_all(dir_); }

    // A name with a folder part, such as "missing/hud.png", points into a subfolder that does not
    // exist.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Paints ops into a width x height picture and reads it back.
    std::unique_ptr<Picture> render(const std::vector<Op>& ops, int width, int height) {
        // Every call writes the same file, so a later render replaces the earlier file; a Picture
        // already returned keeps its pixels because cairo loaded them into memory.
        std::string file = path("hud.png");
        std::string error;
        // EXPECT rather than ASSERT, since this function returns a value; after a failed render
        // the ok() check below fails too and the test goes on to report pixel mismatches.
        EXPECT_TRUE(host::renderPng(ops, width, height, file, &error)) << error;
        auto picture = std::make_unique<Picture>(file);
        EXPECT_TRUE(picture->ok());
        return picture;
    }

    fs::path dir_;
};

// --- Recording ---------------------------------------------------------

TEST(RecordingSketchpad, RecordsCallsInOrderWithArgumentsAndCurrentObjects) {
    cvapi::Pen thin;
    thin.style = 1;
    thin.width = 1;
    // Colours are DWORDs read as 0xAABBGGRR, with an alpha byte of 0 meaning opaque (see the fill
    // test), so this is opaque green and dashed below is blue with alpha 0x80.
    thin.colour = 0x0000ff00;
    cvapi::Pen dashed;
    dashed.style = 2;
    dashed.width = 3;
    dashed.colour = 0x80ff0000;
    cvapi::Brush brush;
    brush.colour = 0x000000ff;

    // A fresh recorder has no pen, no brush and the default text colour.
    host::RecordingSketchpad skp;
    EXPECT_EQ(skp.pen(), nullptr);
    EXPECT_EQ(skp.brush(), nullptr);
    EXPECT_EQ(skp.textColour(), host::kDefaultTextColour);

    // Each Select returns the previous selection, as does SetTextColour with the previous colour,
    // so the first calls return null and the default.
    EXPECT_EQ(skp.SelectPen(&thin), nullptr);
    EXPECT_EQ(skp.SelectBrush(&brush), nullptr);
    EXPECT_EQ(skp.SetTextColour(0x0000ffff), host::kDefaultTextColour);
    EXPECT_EQ(skp.pen(), &thin);
    EXPECT_EQ(skp.brush(), &brush);
    EXPECT_EQ(skp.textColour(), 0x0000ffffu);
    // Drawing ops carry no pen or brush of their own (see expected): painting must replay the
    // Select ops before them to know what to draw with.
    skp.DrawLine(1, 2, 3, 4);
    // Coordinates are recorded as given, negative and reversed corners included.
    skp.DrawRectangle(-5, 6, 7, -8);
    EXPECT_TRUE(skp.PutText(9, 10, "ALT 12", 6));
    EXPECT_EQ(skp.SelectPen(&dashed), &thin);
    // Deselecting with null is recorded as an op as well, with zero style, width and colour.
    EXPECT_EQ(skp.SelectPen(nullptr), &dashed);
    EXPECT_EQ(skp.SelectBrush(nullptr), &brush);
    EXPECT_EQ(skp.SetTextColour(0x00ffffff), 0x0000ffffu);
    EXPECT_EQ(skp.pen(), nullptr);
    EXPECT_EQ(skp.brush(), nullptr);

    // One row per recorded op; for Select ops style, width and colour are the values copied from
    // the pen or brush at the moment of selection.
    struct Expected {
        OpKind kind;
        int x0, y0, x1, y1;
        const char* text;
        const cvapi::Pen* pen;
        const cvapi::Brush* brush;
        int style, width;
        DWORD colour;
    };
    const Expected expected[] = {
        // kind, x0, y0, x1, y1, text, pen, brush, style, width, colour
        {OpKind::SelectPen, 0, 0, 0, 0, "", &thin, nullptr, 1, 1, 0x0000ff00},
        {OpKind::SelectBrush, 0, 0, 0, 0, "", nullptr, &brush, 0, 0, 0x000000ff},
        {OpKind::SetTextColour, 0, 0, 0, 0, "", nullptr, nullptr, 0, 0, 0x0000ffff},
        {OpKind::DrawLine, 1, 2, 3, 4, "", nullptr, nullptr, 0, 0, 0},
        {OpKind::DrawRectangle, -5, 6, 7, -8, "", nullptr, nullptr, 0, 0, 0},
        {OpKind::PutText, 9, 10, 0, 0, "ALT 12", nullptr, nullptr, 0, 0, 0},
        {OpKind::SelectPen, 0, 0, 0, 0, "", &dashed, nullptr, 2, 3, 0x80ff0000},
        {OpKind::SelectPen, 0, 0, 0, 0, "", nullptr, nullptr, 0, 0, 0},
        {OpKind::SelectBrush, 0, 0, 0, 0, "", nullptr, nullptr, 0, 0, 0},
        {OpKind::SetTextColour, 0, 0, 0, 0, "", nullptr, nullptr, 0, 0, 0x00ffffff},
    };
    const std::vector<Op>& ops = skp.ops();
    // ASSERT here so the loop below never indexes expected beyond its end.
    ASSERT_EQ(ops.size(), std::size(expected));
    for (size_t i = 0; i < ops.size(); ++i) {
        const Op& op = ops[i];
        const Expected& e = expected[i];
        SCOPED_TRACE("op " + std::to_string(i));
        // Kinds compared as int so a mismatch prints plain numbers.
        EXPECT_EQ(int(op.kind), int(e.kind));
        EXPECT_EQ(op.x0, e.x0);
        EXPECT_EQ(op.y0, e.y0);
        EXPECT_EQ(op.x1, e.x1);
        EXPECT_EQ(op.y1, e.y1);
        EXPECT_EQ(op.text, e.text);
        EXPECT_EQ(op.pen, e.pen);
        EXPECT_EQ(op.brush, e.brush);
        EXPECT_EQ(op.style, e.style);
        EXPECT_EQ(op.width, e.width);
        EXPECT_EQ(op.colour, e.colour);
    }
}

// Changing the pen and brush after selecting them must not alter the recorded ops, which hold
// copies of the values taken at selection.
TEST(RecordingSketchpad, KeepsThePenAndBrushAsTheyWereWhenSelected) {
    cvapi::Pen pen;
    pen.style = 1;
    pen.width = 2;
    pen.colour = 0x00000011;
    cvapi::Brush brush;
    brush.colour = 0x00000022;
    host::RecordingSketchpad skp;
    skp.SelectPen(&pen);
    skp.SelectBrush(&brush);
    pen.style = 2;
    pen.width = 5;
    pen.colour = 0x00000033;
    brush.colour = 0x00000044;
    ASSERT_EQ(skp.ops().size(), 2u);
    EXPECT_EQ(skp.ops()[0].style, 1);
    EXPECT_EQ(skp.ops()[0].width, 2);
    EXPECT_EQ(skp.ops()[0].colour, 0x00000011u);
    EXPECT_EQ(skp.ops()[1].colour, 0x00000022u);
}

// A refused call (negative len, null string) returns false but still records one PutText op with
// empty text; an embedded NUL ends the text early even when len is larger.
TEST(RecordingSketchpad, PutTextTakesAtMostLenBytesAndStopsAtANul) {
    struct Case {
        const char* str;
        int len;
        std::string text; // recorded
        bool result;
    };
    const Case cases[] = {
        // str           len  text                          result
        {"HDG 270", 7, "HDG 270", true},
        {"HDG 270", 3, "HDG", true},
        {"HDG 270", 0, "", true},
        {"HDG 270", -1, "", false},
        {nullptr, 4, "", false},
        {"AB\0CD", 5, "AB", true},
        {"short", 1000, "short", true},          // terminated well before len
        {"25\xB0 \xE9", 5, "25\xB0 \xE9", true}, // bytes kept as given, converted when painted
    };
    // A fresh recorder per case, so ops()[0] is always this case's op.
    for (const Case& c : cases) {
        host::RecordingSketchpad skp;
        EXPECT_EQ(skp.PutText(3, 4, c.str, c.len), c.result) << (c.str ? c.str : "(null)") << " len " << c.len;
        // Holds for refused calls too: the op is recorded either way.
        ASSERT_EQ(skp.ops().size(), 1u);
        EXPECT_EQ(skp.ops()[0].text, c.text) << "len " << c.len;
    }
}

// PutText must stop at len even without a terminator; the guard page makes any read beyond it
// crash instead of passing silently.
TEST(RecordingSketchpad, PutTextReadsNoByteBeyondLen) {
    // "SPD" without a terminator at the very end of a readable page; the
    // page after it cannot be read, so looking past len bytes crashes.
    long page = sysconf(_SC_PAGESIZE);
    // Two private anonymous pages: the first holds the text, the second becomes unreadable.
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    char* guard = static_cast<char*>(pages) + page;
    // PROT_NONE makes every access to the second page fault.
    ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);
    // The three letters occupy the last three bytes of the readable page, so the byte at index len
    // lies in the guard page.
    char* text = guard - 3;
    text[0] = 'S';
    text[1] = 'P';
    text[2] = 'D';
    host::RecordingSketchpad skp;
    EXPECT_TRUE(skp.PutText(0, 0, text, 3));
    ASSERT_EQ(skp.ops().size(), 1u);
    EXPECT_EQ(skp.ops()[0].text, "SPD");
    munmap(pages, 2 * page);
}

// Bytes below 0x80 pass through unchanged, 0xA0..0xFF become two-byte sequences of the same code
// point, 0x80..0x9F map to their own characters of up to three bytes, and the five undefined bytes
// each become U+FFFD.
TEST(Windows1252ToUtf8, ConvertsEveryByteToItsCharacter) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        // Windows-1252       UTF-8
        {"ALT 120 m", "ALT 120 m"},
        {"25\xB0", "25\xC2\xB0"},                             // degree sign
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},                   // e acute
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},                     // both ends of the Latin-1 range
        {"\x80", "\xE2\x82\xAC"},                             // euro sign
        {"\x85\x96\x9F", "\xE2\x80\xA6\xE2\x80\x93\xC5\xB8"}, // ellipsis, en dash, Y diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // none: U+FFFD
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::windows1252ToUtf8(c.in), c.out);
    }
}

// --- Painting ----------------------------------------------------------

// Ops as a module would draw them, through the recorder.
struct Drawing {
    // The pen and brush are reused: because the recorder copies their values on selection, usePen
    // or useBrush may change them again without altering earlier ops.
    host::RecordingSketchpad skp;
    cvapi::Pen pen;
    cvapi::Brush brush;

    void usePen(int style, int width, DWORD colour) {
        pen.style = style;
        pen.width = width;
        pen.colour = colour;
        skp.SelectPen(&pen);
    }
    void useBrush(DWORD colour) {
        brush.colour = colour;
        skp.SelectBrush(&brush);
    }
};

// With no ops at all, every pixel of the picture, at any of these sizes, must be exactly kClear.
TEST_F(RenderPng, PictureHasTheRequestedSizeAndAClearBackground) {
    const int sizes[][2] = {{1, 1}, {64, 32}, {3, 200}};
    for (const auto& size : sizes) {
        auto picture = render({}, size[0], size[1]);
        ASSERT_EQ(picture->width(), size[0]);
        ASSERT_EQ(picture->height(), size[1]);
        for (int y = 0; y < size[1]; ++y) {
            for (int x = 0; x < size[0]; ++x) {
                ASSERT_TRUE(near(picture->at(x, y), kClear, 0)) << x << "," << y << " " << picture->at(x, y);
            }
        }
    }
}

// Expected values are premultiplied: for 0x800000ff, alpha 0x80 = 128 and red 255 * 128 / 255 =
// 128; for 0x40ff0000, blue 255 * 64 / 255 = 64.
TEST_F(RenderPng, FillsRectanglesWithTheBrushColourRightAndBottomExcluded) {
    struct Case {
        DWORD colour;
        Pixel expected; // premultiplied, tolerance 1
    };
    const Case cases[] = {
        // colour      a    r     g     b
        {0x00112233, {255, 0x33, 0x22, 0x11}}, // alpha byte 0: opaque
        {0xff445566, {255, 0x66, 0x55, 0x44}},
        {0x800000ff, {128, 128, 0, 0}}, // half-clear red over nothing
        {0x40ff0000, {64, 0, 0, 64}},
    };
    // All three orders describe the same box, columns 2..9 and rows 3..7, so the renderer must
    // sort each pair of corners.
    const int corners[][4] = {{2, 3, 10, 8}, {10, 8, 2, 3}, {2, 8, 10, 3}}; // left top right bottom, in any order
    for (const Case& c : cases) {
        for (const auto& r : corners) {
            Drawing d;
            d.useBrush(c.colour);
            d.skp.DrawRectangle(r[0], r[1], r[2], r[3]);
            auto picture = render(d.skp.ops(), 12, 10);
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 12; ++x) {
                    // Left and top edges are inside, right and bottom outside: 8 columns by 5
                    // rows.
                    bool inside = x >= 2 && x < 10 && y >= 3 && y < 8;
                    Pixel p = picture->at(x, y);
                    ASSERT_TRUE(near(p, inside ? c.expected : kClear, 1))
                        << std::hex << c.colour << std::dec << " corners " << r[0] << "," << r[1] << "," << r[2]
                        << "," << r[3] << " pixel " << x << "," << y << " " << p;
                }
            }
        }
    }
}

// Blending is source-over: red at 128/255 over opaque blue gives r = 255 * 128 / 255 = 128 and b =
// 255 * 127 / 255 = 127, with alpha staying 255.
TEST_F(RenderPng, SemiTransparentBrushBlendsOverWhatIsBelow) {
    Drawing d;
    d.useBrush(0x00ff0000); // opaque blue
    d.skp.DrawRectangle(0, 0, 8, 8);
    cvapi::Brush red;
    red.colour = 0x800000ff; // red, opacity 128/255
    d.skp.SelectBrush(&red);
    d.skp.DrawRectangle(4, 0, 8, 8);
    auto picture = render(d.skp.ops(), 8, 8);
    // 128/255 of red over the rest of blue; tolerance 2 for rounding.
    EXPECT_TRUE(near(picture->at(1, 4), Pixel{255, 0, 0, 255}, 0)) << picture->at(1, 4);
    EXPECT_TRUE(near(picture->at(6, 4), Pixel{255, 128, 0, 127}, 2)) << picture->at(6, 4);
}

// A 1 px solid pen draws the outline on the rectangle's own outermost pixels (columns 2 and 11,
// rows 2 and 9), with the brush filling only the rest; a style 0 pen and a null brush paint
// nothing, not even the line.
TEST_F(RenderPng, PenOutlinesRectanglesInsideTheirEdges) {
    Drawing d;
    d.useBrush(0x000000ff);            // red
    d.usePen(1, 1, 0x0000ff00);        // green, 1 px
    d.skp.DrawRectangle(2, 2, 12, 10); // columns 2..11, rows 2..9
    cvapi::Pen none;
    none.style = 0;
    none.colour = 0x00ffffff;
    d.skp.SelectPen(&none);
    d.skp.SelectBrush(nullptr);
    d.skp.DrawRectangle(0, 11, 16, 14); // neither filled nor outlined
    d.skp.DrawLine(0, 12, 15, 12);
    auto picture = render(d.skp.ops(), 16, 14);
    const Pixel green{255, 0, 255, 0}, red{255, 255, 0, 0};
    struct Case {
        int x, y;
        Pixel expected; // exact: the outline lies on whole pixels
    };
    const Case cases[] = {
        // x   y   pixel
        {2, 5, green},  {11, 5, green},  {6, 2, green},   {6, 9, green},   {2, 2, green},    {11, 9, green},
        {3, 5, red},    {10, 5, red},    {6, 3, red},     {6, 8, red},     {1, 5, kClear},   {12, 5, kClear},
        {6, 1, kClear}, {6, 10, kClear}, {5, 12, kClear}, {0, 11, kClear}, {15, 13, kClear},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(picture->at(c.x, c.y), c.expected, 0))
            << c.x << "," << c.y << " " << picture->at(c.x, c.y) << " expected " << c.expected;
    }
}

// Both end points are covered; a wider pen spreads width / 2 px to each side and past each end, so
// width 3 turns 2..9 on row 5 into 1..10 on rows 4..6, and width 0 paints as width 1.
TEST_F(RenderPng, LinesCoverWholePixelsFromEndToEnd) {
    struct Case {
        int x0, y0, x1, y1, width;
        int left, top, right, bottom; // pixels covered, inclusive; the pixels around stay clear
    };
    const Case cases[] = {
        // line x0 y0 x1 y1 width   covered left top right bottom
        {2, 5, 9, 5, 1, 2, 5, 9, 5},  {9, 5, 2, 5, 1, 2, 5, 9, 5}, {4, 1, 4, 8, 1, 4, 1, 4, 8},
        {2, 5, 9, 5, 3, 1, 4, 10, 6}, {2, 5, 9, 5, 0, 2, 5, 9, 5}, // width 0 draws 1 px
        {3, 3, 3, 3, 1, 3, 3, 3, 3},                               // a point
    };
    const Pixel colour{255, 0xcc, 0xbb, 0xaa};
    for (const Case& c : cases) {
        Drawing d;
        d.usePen(1, c.width, 0x00aabbcc);
        d.skp.DrawLine(c.x0, c.y0, c.x1, c.y1);
        auto picture = render(d.skp.ops(), 12, 12);
        // Checks the covered box and a one-pixel border around it, not the whole picture.
        for (int y = c.top - 1; y <= c.bottom + 1; ++y) {
            for (int x = c.left - 1; x <= c.right + 1; ++x) {
                bool covered = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                ASSERT_TRUE(near(picture->at(x, y), covered ? colour : kClear, 0))
                    << "line " << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1 << " width " << c.width
                    << " pixel " << x << "," << y << " " << picture->at(x, y);
            }
        }
    }
}

// Style 2 paints in 4 px on, 4 px off, starting on at the first end point; the 32 px lines cover i
// = 0..31, so i / 4 even means on.
TEST_F(RenderPng, DashedPenDrawsFourPixelsOnFourOff) {
    Drawing d;
    d.usePen(2, 1, 0x00ffffff);
    d.skp.DrawLine(2, 3, 33, 3);
    d.skp.DrawLine(2, 6, 2, 6 + 31); // vertical, same pattern
    auto picture = render(d.skp.ops(), 40, 40);
    const Pixel white{255, 255, 255, 255};
    for (int i = 0; i < 32; ++i) {
        bool on = (i / 4) % 2 == 0;
        ASSERT_TRUE(near(picture->at(2 + i, 3), on ? white : kClear, 0))
            << "x " << 2 + i << " " << picture->at(2 + i, 3);
        ASSERT_TRUE(near(picture->at(2, 6 + i), on ? white : kClear, 0))
            << "y " << 6 + i << " " << picture->at(2, 6 + i);
    }
}

// The pen and brush are changed and then deleted before painting: the picture must still show the
// values copied at selection, a green outline at the edge (0, 3) and a blue fill inside (3, 3).
TEST_F(RenderPng, PaintsWithThePenAsItWasWhenSelectedEvenIfDeletedSince) {
    host::RecordingSketchpad skp;
    auto pen = std::make_unique<cvapi::Pen>();
    pen->colour = 0x0000ff00; // green
    auto brush = std::make_unique<cvapi::Brush>();
    brush->colour = 0x00ff0000; // blue
    skp.SelectPen(pen.get());
    skp.SelectBrush(brush.get());
    pen->colour = 0x000000ff;
    pen->style = 0;
    brush->colour = 0x000000ff;
    skp.DrawRectangle(0, 0, 6, 6);
    pen.reset();
    brush.reset();
    auto picture = render(skp.ops(), 6, 6);
    EXPECT_TRUE(near(picture->at(0, 3), Pixel{255, 0, 255, 0}, 0)) << picture->at(0, 3);
    EXPECT_TRUE(near(picture->at(3, 3), Pixel{255, 0, 0, 255}, 0)) << picture->at(3, 3);
}

// Coordinates near INT_MIN and INT_MAX must be clipped without integer overflow: the huge
// rectangle fills rows 0..3 only, the long line paints row 6, and the ops lying wholly off the
// picture paint nothing, leaving rows 8..11 clear.
TEST_F(RenderPng, CoordinatesFarOutsideThePictureDoNotWrapAround) {
    Drawing d;
    d.useBrush(0x00ff0000);                            // blue
    d.skp.DrawRectangle(INT_MIN, INT_MIN, INT_MAX, 4); // rows 0..3 filled
    d.usePen(1, 1, 0x0000ff00);                        // green
    d.skp.DrawLine(INT_MIN, 6, INT_MAX, 6);            // row 6
    d.skp.DrawLine(INT_MAX, 8, INT_MAX - 10, 8);       // off the picture
    d.skp.DrawRectangle(INT_MAX - 5, 8, INT_MAX, 10);  // off the picture
    d.skp.PutText(INT_MIN, 8, "far", 3);
    d.skp.PutText(0, INT_MIN, "far", 3);
    auto picture = render(d.skp.ops(), 10, 12);
    for (int y = 0; y < 12; ++y) {
        // Expected colour depends only on the row: blue for rows 0..3, green for row 6, clear for
        // all others.
        Pixel expected = y < 4 ? Pixel{255, 0, 0, 255} : y == 6 ? Pixel{255, 0, 255, 0} : kClear;
        for (int x = 0; x < 10; ++x) {
            ASSERT_TRUE(near(picture->at(x, y), expected, 0)) << x << "," << y << " " << picture->at(x, y);
        }
    }
}

// Text is placed with its top-left at (10, 20); every drawn pixel must fall inside a 14-px font's
// line box, and the most opaque pixel must be exactly the text colour, green if set and white by
// default.
TEST_F(RenderPng, TextIsDrawnBelowAndRightOfItsTopLeftInTheTextColour) {
    struct Case {
        const char* text;
        bool setColour; // green; otherwise the default, white
    };
    const Case cases[] = {
        // text                setColour
        {"HUD 25\xB0 \xE9t\xE9", true}, // single-byte text with bytes above 0x7f
        {"ALT", false},
    };
    for (const Case& c : cases) {
        host::RecordingSketchpad skp;
        if (c.setColour) {
            skp.SetTextColour(0x0000ff00);
        }
        skp.PutText(10, 20, c.text, int(std::strlen(c.text)));
        auto picture = render(skp.ops(), 200, 60);
        int drawn = 0, strongest = 0;
        Pixel strongestPixel = kClear;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) {
                Pixel p = picture->at(x, y);
                if (p.a == 0) {
                    continue;
                }
                ++drawn;
                // A 14-px font: the line is about 17 px high; 1 px allowed for smoothing.
                EXPECT_TRUE(x >= 9 && y >= 19 && y < 20 + 18) << c.text << ": drawn at " << x << "," << y;
                if (p.a > strongest) {
                    strongest = p.a;
                    strongestPixel = p;
                }
            }
        }
        // More than 30 drawn pixels shows the text really was painted, not just clipped away.
        EXPECT_GT(drawn, 30) << c.text;
        Pixel expected = c.setColour ? Pixel{255, 0, 255, 0} : Pixel{255, 255, 255, 255};
        EXPECT_TRUE(near(strongestPixel, expected, 0)) << c.text << ": strongest pixel " << strongestPixel;
    }
}

// Leftmost and rightmost columns with any drawn pixel, or (-1, -1).
std::pair<int, int> drawnColumns(const Picture& picture) {
    // Scans column by column and leaves a column at its first drawn pixel, since one is enough to
    // mark it.
    int first = -1, last = -1;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.at(x, y).a != 0) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Compares "A\tB" at x = 10 with "B" alone at the stop, x = 74; if both end on the same column,
// the tab advanced to exactly the stop.
TEST_F(RenderPng, TabMovesTheTextOnToTheNextStopAndDrawsNothing) {
    // "A\tB" at x = 10: A just after 10, B at the first stop, 64 px on.
    // A tab drawn as a glyph (an empty box) would show between them.
    host::RecordingSketchpad tabbed, alone;
    tabbed.PutText(10, 5, "A\tB", 3);
    alone.PutText(10 + 64, 5, "B", 1);
    auto withTab = render(tabbed.ops(), 120, 30);
    auto b = render(alone.ops(), 120, 30);
    const auto columns = drawnColumns(*withTab);
    EXPECT_LT(columns.first, 10 + 12) << "A";
    EXPECT_EQ(columns.second, drawnColumns(*b).second) << "B ends where B alone at the stop ends";
    int drawnBetween = 0;
    // Columns 24..71 lie past A's glyph and before the stop, so any pixel drawn there would be the
    // tab itself.
    for (int x = 10 + 14; x < 10 + 62; ++x)
        for (int y = 0; y < 30; ++y)
            drawnBetween += withTab->at(x, y).a != 0;
    EXPECT_EQ(drawnBetween, 0) << "pixels drawn between A and the tab stop";
}

// The optional last argument fills the whole picture before the ops: 0x00402818 is opaque with r =
// 0x18 = 24, g = 0x28 = 40, b = 0x40 = 64, checked at corners away from the text.
TEST_F(RenderPng, BackdropFillsThePictureUnderTheDrawing) {
    host::RecordingSketchpad skp;
    skp.SetTextColour(0x000000ff);
    skp.PutText(2, 2, "X", 1);
    const std::string file = path("backdrop.png");
    std::string error;
    ASSERT_TRUE(host::renderPng(skp.ops(), 40, 30, file, &error, DWORD(0x00402818))) << error;
    Picture picture(file);
    ASSERT_TRUE(picture.ok());
    EXPECT_TRUE(near(picture.at(39, 29), Pixel{255, 24, 40, 64}, 0)) << picture.at(39, 29);
    EXPECT_TRUE(near(picture.at(0, 29), Pixel{255, 24, 40, 64}, 0)) << picture.at(0, 29);
}

// Each bad target or size must return false with a reason, leave neither the picture nor a ".part"
// file beside it, and also fail with a null error pointer.
TEST_F(RenderPng, FailureLeavesNoFileAndSaysWhy) {
    struct Case {
        int width, height;
        std::string file;
    };
    const Case cases[] = {
        // width height file
        {8, 8, "missing/hud.png"}, // no such folder
        {0, 8, "zero.png"},
        {8, -1, "negative.png"},
        {40000, 1, "huge.png"},
    };
    // The same ops serve every case; only the size and file vary.
    Drawing d;
    d.useBrush(0x00ffffff);
    d.skp.DrawRectangle(0, 0, 4, 4);
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(host::renderPng(d.skp.ops(), c.width, c.height, path(c.file), &error)) << c.file;
        EXPECT_FALSE(error.empty()) << c.file;
        EXPECT_FALSE(fs::exists(path(c.file))) << c.file;
        EXPECT_FALSE(fs::exists(path(c.file + ".part"))) << c.file;
        EXPECT_FALSE(host::renderPng(d.skp.ops(), c.width, c.height, path(c.file), nullptr)) << c.file;
    }
}

// Rendering twice to one name: the second picture must replace the first, and no ".part" file may
// remain beside it.
TEST_F(RenderPng, ReplacesAnEarlierPictureAndLeavesNoPartFile) {
    std::string file = path("hud.png");
    Drawing d;
    ASSERT_TRUE(host::renderPng({}, 4, 4, file, nullptr));
    d.useBrush(0x00ffffff);
    d.skp.DrawRectangle(0, 0, 4, 4);
    auto picture = render(d.skp.ops(), 4, 4);
    EXPECT_TRUE(near(picture->at(2, 2), Pixel{255, 255, 255, 255}, 0)) << picture->at(2, 2);
    EXPECT_FALSE(fs::exists(file + ".part"));
}

} // namespace
