/*
 * Records where each vessel goes during a run and paints those tracks as a PNG map over shaded
 * terrain. TrackRecorder::sample runs after each frame and keeps one Track per vessel name, adding
 * a point only once the vessel has moved a set spacing. drawTrackMap projects the points onto a
 * flat east/north plane around a reference point and fits them into the map area. It paints
 * relief, grid, tracks, names, a height bar and a legend with cairo, then writes the file through
 * a ".part" file. Built with CORVANE_NO_PNG, drawTrackMap only reports that it cannot paint.
 */
#include "track_map.h"

#include <algorithm>
#if !defined(CORVANE_NO_PNG)
#include <cairo.h>
#endif
#include <cmath>
#include <cstdio>

#include "host/simulation.h"
#include "host/text.h"

#if !defined(CORVANE_NO_PNG)
namespace {

constexpr int kWidth = 1200, kHeight = 900;                         // pixels
// The right margin is wide because the height bar and the legend sit there.
constexpr double kLeft = 80, kRight = 330, kTop = 70, kBottom = 70; // margins around the map, pixels
constexpr double kDegree = M_PI / 180.0;                            // rad
constexpr double kStoodStill = 2.0;                                 // m: a track shorter than this is a spot
// A vessel's colour is picked by its index in the tracks list, wrapping after the last entry, so
// the map and the legend agree.
constexpr double kRgb[][3] = {{0.12, 0.47, 0.71}, {0.84, 0.15, 0.16}, {0.58, 0.40, 0.74}, {1.00, 0.50, 0.05},
                              {0.09, 0.75, 0.81}, {0.89, 0.47, 0.76}, {0.17, 0.63, 0.17}, {0.55, 0.34, 0.29},
                              {0.74, 0.74, 0.13}, {0.30, 0.30, 0.30}};
constexpr size_t kColours = sizeof kRgb / sizeof kRgb[0];

// A flat map of the neighbourhood of a reference point: metres east and
// north of it (the terrain models measure distances the same way).
struct Projection {
    double lng0, lat0, radius; // rad, rad, m
    // An equirectangular approximation: a radian of longitude is shortened by cos(lat0), so it
    // holds best near the reference point.
    double east(const TrackPoint& p) const { return (p.lng - lng0) * radius * std::cos(lat0); }
    double north(const TrackPoint& p) const { return (p.lat - lat0) * radius; }
    TrackPoint at(double east, double north) const {
        // The inverse of east and north, used to find the ground under each pixel.
        return TrackPoint{lng0 + east / (radius * std::cos(lat0)), lat0 + north / radius};
    }
};

// The map's frame: metres to pixels, with the same scale on both axes.
struct Frame {
    double east0, north0, scale; // m at the left and bottom edges; pixels per m
    double x(double east) const { return kLeft + (east - east0) * scale; }
    // Image y grows downward, so north is measured up from the bottom edge.
    double y(double north) const { return kHeight - kBottom - (north - north0) * scale; }
};

// A round step of about a seventh of the span: 1, 2 or 5 times a power of ten.
double tickStep(double span) {
    // A span of 1000 m gives raw 142.9 and power 100; 100 is below raw, so the step is 200.
    double raw = span / 7.0;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

// Ground colour for a height within [lo, hi]: green low ground to sand tops.
void groundColour(double h, double lo, double hi, double rgb[3]) {
    // A flat range, with hi not above lo, gives the middle colour.
    double f = hi > lo ? (h - lo) / (hi - lo) : 0.5;
    const double low[3] = {0.45, 0.66, 0.38}, high[3] = {0.86, 0.78, 0.55};
    for (int i = 0; i < 3; ++i)
        rgb[i] = low[i] + f * (high[i] - low[i]);
}

void text(cairo_t* cr, double x, double y, const std::string& s, double size, bool bold = false) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

double textWidth(cairo_t* cr, const std::string& s, double size, bool bold = false) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Puts a vessel's name near (x, y) where it covers no name placed before.
void placeLabel(cairo_t* cr, double x, double y, const std::string& name, std::vector<Box>& placed) {
    // The font size stands in for the text height.
    const double size = 14, w = textWidth(cr, name, size, true), h = size;
    const double offsets[][2] = {{8, -6},       {8, 16}, {-8 - w, -6}, {-8 - w, 16}, {8, -22},
                                 {-8 - w, -22}, {8, 32}, {-8 - w, 32}, {8, -38},     {8, 48}};
    Box box{};
    // Offsets are tried in order, right of and above the point first; a box must lie inside the
    // map and overlap no earlier box. If none fits, the last offset is used anyway.
    for (const auto& o : offsets) {
        box = Box{x + o[0] - 2, y + o[1] - h, x + o[0] + w + 2, y + o[1] + 4};
        const bool inside =
            box.x0 >= kLeft && box.x1 <= kWidth - kRight && box.y0 >= kTop && box.y1 <= kHeight - kBottom;
        if (inside && std::none_of(placed.begin(), placed.end(), [&](const Box& b) { return b.overlaps(box); }))
            break;
    }
    // Recorded even when it overlaps, so later names still avoid it.
    placed.push_back(box);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_rectangle(cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    text(cr, box.x0 + 2, box.y1 - 4, name, size, true);
}

// Length of a track on the ground, m.
double groundLength(const Track& t, const Projection& proj) {
    double sum = 0;
    for (size_t i = 1; i < t.points.size(); ++i)
        sum += std::hypot(proj.east(t.points[i]) - proj.east(t.points[i - 1]),
                          proj.north(t.points[i]) - proj.north(t.points[i - 1]));
    return sum;
}

std::string format(const char* f, double v) {
    char s[64];
    // Only a value exactly equal to zero, which includes -0.0, is replaced.
    std::snprintf(s, sizeof s, f, v == 0 ? 0.0 : v); // no "-0"
    return s;
}

} // namespace
#endif // !CORVANE_NO_PNG

// Every track starts the call marked gone and is cleared again when a vessel of its name is still
// present, so a deleted vessel's track stays but is flagged. A new name starts a track with its
// current height as highest. A point is added only when it lies at least spacing metres from the
// track's last point, measured on the same flat approximation as the map.
void TrackRecorder::sample(const host::Simulation& sim, double spacing) {
    for (Track& t : tracks)
        t.gone = true;
    const double r = sim.body().radius;
    for (size_t i = 0; i < sim.vesselCount(); ++i) {
        const host::Vessel& v = *sim.byIndex(i);
        auto it = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.name == v.name; });
        if (it == tracks.end()) {
            tracks.push_back(Track{v.name, {}, false, v.status.surf_hgt});
            it = tracks.end() - 1;
        }
        it->gone = false;
        it->highest = std::max(it->highest, v.status.surf_hgt);
        TrackPoint p{v.status.surf_lng, v.status.surf_lat};
        if (!it->points.empty()) {
            const TrackPoint& q = it->points.back();
            double de = (p.lng - q.lng) * r * std::cos(p.lat), dn = (p.lat - q.lat) * r;
            if (std::hypot(de, dn) < spacing)
                continue;
        }
        it->points.push_back(p);
    }
}

bool drawTrackMap(const std::vector<Track>& tracks, const host::Simulation& sim, const std::string& title,
                  const std::string& path, std::string* error) {
#if defined(CORVANE_NO_PNG)
    (void)tracks, (void)sim, (void)title, (void)path;
    *error = "this build has no PNG painter";
    return false;
#else
    const host::Body& body = sim.body();
    const host::Terrain& terrain = body.terrain;
    // The reference point: the terrain's own, else the first vessel's start.
    Projection proj{terrain.originLng * kDegree, terrain.originLat * kDegree, body.radius};
    if (terrain.kind == host::Terrain::Flat)
        for (const Track& t : tracks)
            if (!t.points.empty()) {
                proj.lng0 = t.points[0].lng;
                proj.lat0 = t.points[0].lat;
                break;
            }

    // What the map shows: every point, a margin around them, at least 50 m.
    double e0 = 1e300, e1 = -1e300, n0 = 1e300, n1 = -1e300;
    for (const Track& t : tracks)
        for (const TrackPoint& p : t.points) {
            e0 = std::min(e0, proj.east(p));
            e1 = std::max(e1, proj.east(p));
            n0 = std::min(n0, proj.north(p));
            n1 = std::max(n1, proj.north(p));
        }
    // With no points at all, the map centres on the reference point.
    if (e0 > e1)
        e0 = e1 = n0 = n1 = 0;
    // Points spanning 400 m east by 100 m north give a margin of 32 m; any span under 187.5 m gets
    // the 15 m minimum.
    double margin = std::max(15.0, 0.08 * std::max(e1 - e0, n1 - n0));
    e0 -= margin, e1 += margin, n0 -= margin, n1 += margin;
    const double mapW = kWidth - kLeft - kRight, mapH = kHeight - kTop - kBottom; // pixels
    // The map area is 790 by 760 pixels. Spans under 50 m are widened to 50 m, and the smaller
    // ratio keeps both axes on one scale: 464 m by 164 m gives about 1.70 px/m.
    double scale = std::min(mapW / std::max(e1 - e0, 50.0), mapH / std::max(n1 - n0, 50.0));
    // Centre the points; the map fills the whole area at that scale.
    Frame frame{0.5 * (e0 + e1) - 0.5 * mapW / scale, 0.5 * (n0 + n1) - 0.5 * mapH / scale, scale};

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Heights over the map area, one per pixel, and their range.
    const int w = static_cast<int>(mapW), h = static_cast<int>(mapH);
    // One more sample than pixels each way, so every pixel has a neighbour east and south for the
    // slopes below. Row j lies (h - j)/scale metres north of the bottom edge, so row 0 is the top.
    std::vector<double> height(static_cast<size_t>(w + 1) * (h + 1));
    double lo = 1e300, hi = -1e300;
    for (int j = 0; j <= h; ++j)
        for (int i = 0; i <= w; ++i) {
            TrackPoint p = proj.at(frame.east0 + i / scale, frame.north0 + (h - j) / scale);
            double z = body.elevation(p.lng, p.lat);
            height[static_cast<size_t>(j) * (w + 1) + i] = z;
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
    // Shaded relief: the ground's colour by height, lit from the north-west.
    cairo_surface_t* relief = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(relief);
    unsigned char* data = cairo_image_surface_get_data(relief);
    const int stride = cairo_image_surface_get_stride(relief);
    const double light[3] = {-0.5, 0.5, 0.7071}; // east, north, up; unit length
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            double z = height[static_cast<size_t>(j) * (w + 1) + i];
            // Forward differences over one pixel: the height change per pixel times scale, in
            // pixels per metre, gives metres per metre. Row j + 1 lies one pixel south, hence z
            // minus it for the northward slope.
            double dzdx = (height[static_cast<size_t>(j) * (w + 1) + i + 1] - z) * scale; // per m east
            double dzdy = (z - height[static_cast<size_t>(j + 1) * (w + 1) + i]) * scale; // per m north
            double norm = std::sqrt(dzdx * dzdx + dzdy * dzdy + 1);
            // The surface normal (-dzdx, -dzdy, 1) divided by its length, dotted with the light
            // direction.
            double lit = (-dzdx * light[0] - dzdy * light[1] + light[2]) / norm;
            // Flat ground gives lit equal to light[2] and full brightness 1.0; slopes turned away
            // darken down to 0.55, and slopes facing the light are capped at 1.0.
            double shade = 0.55 + 0.45 * std::max(0.0, std::min(1.0, lit / light[2]));
            double rgb[3];
            groundColour(z, lo, hi, rgb);
            // CAIRO_FORMAT_RGB24 keeps each pixel as a 32-bit word 0x00RRGGBB, reached per row
            // through the stride.
            auto* px = reinterpret_cast<uint32_t*>(data + j * stride) + i;
            *px = (static_cast<uint32_t>(std::min(255.0, rgb[0] * shade * 255)) << 16) |
                  (static_cast<uint32_t>(std::min(255.0, rgb[1] * shade * 255)) << 8) |
                  static_cast<uint32_t>(std::min(255.0, rgb[2] * shade * 255));
        }
    // Tells cairo the pixels were written directly, before the surface is used as a source.
    cairo_surface_mark_dirty(relief);
    cairo_set_source_surface(cr, relief, kLeft, kTop);
    cairo_paint(cr);
    cairo_surface_destroy(relief);

    // Grid, ticks and axis titles.
    const double step = tickStep(std::max(mapW, mapH) / scale);
    cairo_set_line_width(cr, 1);
    // Starts at the first multiple of step at or east of the left edge and stops once a line would
    // fall past the right edge, allowing half a pixel for rounding.
    for (double i = std::ceil(frame.east0 / step), e = i * step; frame.x(e) <= kLeft + mapW + 0.5;
         e = ++i * step) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_move_to(cr, frame.x(e), kTop);
        cairo_line_to(cr, frame.x(e), kTop + mapH);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        std::string label = format("%.0f", e);
        text(cr, frame.x(e) - textWidth(cr, label, 13) / 2, kTop + mapH + 18, label, 13);
    }
    for (double i = std::ceil(frame.north0 / step), n = i * step; frame.y(n) >= kTop - 0.5; n = ++i * step) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_move_to(cr, kLeft, frame.y(n));
        cairo_line_to(cr, kLeft + mapW, frame.y(n));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        std::string label = format("%.0f", n);
        text(cr, kLeft - 8 - textWidth(cr, label, 13), frame.y(n) + 5, label, 13);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, kLeft, kTop, mapW, mapH);
    cairo_stroke(cr);
    std::string eastTitle = "metres east of lng " + format("%.5f", proj.lng0 / kDegree) + "\xc2\xb0";
    text(cr, kLeft + mapW / 2 - textWidth(cr, eastTitle, 14) / 2, kHeight - 22, eastTitle, 14);
    std::string northTitle = "metres north of lat " + format("%.5f", proj.lat0 / kDegree) + "\xc2\xb0";
    cairo_save(cr);
    // Shifting down by half the title's width before the quarter-turn centres it, since after the
    // rotation the text runs bottom to top.
    cairo_translate(cr, 24, kTop + mapH / 2 + textWidth(cr, northTitle, 14) / 2);
    cairo_rotate(cr, -M_PI / 2);
    text(cr, 0, 0, northTitle, 14);
    cairo_restore(cr);
    text(cr, kLeft, 32, title, 20, true);
    text(cr, kLeft, 54, "vessel tracks over the ground (terrain " + terrain.text() + "), seen from above", 14);

    // Tracks: a line from an open circle (start) to a dot (end); a vessel
    // that stayed put is a square.
    std::vector<Box> placed;
    cairo_save(cr);
    cairo_rectangle(cr, kLeft, kTop, mapW, mapH);
    // The clip keeps tracks and names that run past the map's edges out of the margins; it is
    // restored before the height bar.
    cairo_clip(cr);
    // Later vessels first, so that a vehicle's track lies over what it tows.
    for (size_t k = tracks.size(); k-- > 0;) {
        const Track& t = tracks[k];
        if (t.points.empty())
            continue;
        const double* c = kRgb[k % kColours];
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        double x0 = frame.x(proj.east(t.points.front())), y0 = frame.y(proj.north(t.points.front()));
        double x1 = frame.x(proj.east(t.points.back())), y1 = frame.y(proj.north(t.points.back()));
        // Each non-empty track's end marker is reserved before any name is placed.
        placed.push_back(Box{x1 - 7, y1 - 7, x1 + 7, y1 + 7}); // no name over the marker
        // A track shorter than 2 m on the ground is drawn as a filled square with a black outline
        // at its end point, and gets no start or end marks below.
        if (groundLength(t, proj) < kStoodStill) {
            cairo_rectangle(cr, x1 - 6, y1 - 6, 12, 12);
            // fill_preserve keeps the path for the outline stroke.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            continue;
        }
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, x0, y0);
        for (const TrackPoint& p : t.points)
            cairo_line_to(cr, frame.x(proj.east(p)), frame.y(proj.north(p)));
        cairo_stroke(cr);
    }
    // Start and end marks over every line.
    for (size_t k = 0; k < tracks.size(); ++k) {
        const Track& t = tracks[k];
        if (t.points.empty() || groundLength(t, proj) < kStoodStill)
            continue;
        const double* c = kRgb[k % kColours];
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_set_line_width(cr, 2);
        // new_path drops the current point left by the previous drawing, so the arc does not begin
        // with a line from it.
        cairo_new_path(cr);
        cairo_arc(cr, frame.x(proj.east(t.points.front())), frame.y(proj.north(t.points.front())), 6, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, frame.x(proj.east(t.points.back())), frame.y(proj.north(t.points.back())), 6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // Names last, so no line covers them: at the end of each track.
    for (const Track& t : tracks)
        if (!t.points.empty())
            placeLabel(cr, frame.x(proj.east(t.points.back())), frame.y(proj.north(t.points.back())), t.name,
                       placed);
    cairo_restore(cr);

    // Colour bar of the ground height.
    const double barX = kLeft + mapW + 30, barW = 20, barH = 220;
    // One-pixel strips from hi at the top to lo at the bottom, in the same colours as the relief.
    for (int j = 0; j < static_cast<int>(barH); ++j) {
        double rgb[3];
        groundColour(hi - (hi - lo) * j / barH, lo, hi, rgb);
        cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
        cairo_rectangle(cr, barX, kTop + j, barW, 1);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, barX, kTop, barW, barH);
    cairo_stroke(cr);
    text(cr, barX + barW + 6, kTop + 10, format("%+.1f m", hi), 13);
    text(cr, barX + barW + 6, kTop + barH, format("%+.1f m", lo), 13);
    text(cr, barX, kTop - 10, "ground height", 13, true);

    // Legend: each vessel's colour, and how far it went.
    double ly = kTop + barH + 50;
    text(cr, barX, ly, "vessels", 13, true);
    ly += 8;
    for (size_t k = 0; k < tracks.size(); ++k) {
        const Track& t = tracks[k];
        const double* c = kRgb[k % kColours];
        // Every track gets a row here, including one whose vessel was deleted.
        ly += 22;
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        const double length = groundLength(t, proj);
        if (length < kStoodStill) {
            cairo_rectangle(cr, barX + 4, ly - 11, 12, 12);
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, barX, ly - 5);
            cairo_line_to(cr, barX + 22, ly - 5);
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        // The distance is shown only for tracks that moved, the height only above 50 m, and ",
        // deleted" for a track flagged gone by the last sample.
        std::string what = t.name + (length < kStoodStill ? "" : "  " + format("%.0f m", length)) +
                           (t.highest > 50 ? ", up to " + format("%.0f m", t.highest) + " high" : "") +
                           (t.gone ? ", deleted" : "");
        text(cr, barX + 30, ly, what, 13);
    }
    ly += 34;
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 2);
    cairo_new_path(cr);
    cairo_arc(cr, barX + 8, ly - 5, 5, 0, 2 * M_PI);
    cairo_stroke(cr);
    text(cr, barX + 30, ly, "start", 13);
    ly += 22;
    cairo_new_path(cr);
    cairo_arc(cr, barX + 8, ly - 5, 5, 0, 2 * M_PI);
    cairo_fill(cr);
    text(cr, barX + 30, ly, "end", 13);
    ly += 22;
    cairo_rectangle(cr, barX + 3, ly - 10, 10, 10);
    cairo_fill(cr);
    text(cr, barX + 30, ly, "stayed in place (on the ground)", 13);

    cairo_destroy(cr);
    // Written beside the target and then renamed, so a failure leaves no half-written map; the
    // temporary is removed on failure.
    std::string temp = path + ".part";
    cairo_status_t status = cairo_surface_write_to_png(surface, temp.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS || !host::replaceFile(temp, path)) {
        std::remove(temp.c_str());
        // error may be null here, and is set only when given.
        if (error)
            *error = "cannot write the map";
        return false;
    }
    return true;
#endif
}
