#include "hud_picture.h"

#include <cairo.h>
#include <cstdio>

#include "host/simulation.h"
#include "hud_capture.h"

namespace {

constexpr double kCaption = 40; // pixels, the strip beneath the display

} // namespace

bool captureHudPicture(host::Simulation& sim, const std::string& path, std::string* error) {
    // The display alone (transparent where nothing is drawn), then laid
    // over the backdrop.
    const std::string layer = path + ".hud.part";
    if (!captureHud(sim, layer, error))
        return false;
    cairo_surface_t* hud = cairo_image_surface_create_from_png(layer.c_str());
    std::remove(layer.c_str());
    if (cairo_surface_status(hud) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(hud);
        *error = "cannot read back the head-up display";
        return false;
    }
    const int w = cairo_image_surface_get_width(hud), h = cairo_image_surface_get_height(hud);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h + static_cast<int>(kCaption));
    cairo_t* cr = cairo_create(out);
    // A hazy sky over grey ground stands for the view behind the display:
    // light enough for dark colours, dark enough for white.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.62, 0.66, 0.72);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.50, 0.52, 0.56);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.38, 0.40, 0.34);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.30, 0.31, 0.27);
    cairo_set_source(cr, sky);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    cairo_set_source_surface(cr, hud, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(hud);

    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_rectangle(cr, 0, h, w, kCaption);
    cairo_fill(cr);
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s (class %s): head-up display at %.2f s of simulation time",
                  sim.focus()->name.c_str(), sim.focus()->className.c_str(), sim.time());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 16);
    cairo_move_to(cr, 12, h + 26);
    cairo_show_text(cr, caption);
    cairo_destroy(cr);

    const std::string temp = path + ".part";
    cairo_status_t status = cairo_surface_write_to_png(out, temp.c_str());
    cairo_surface_destroy(out);
    if (status != CAIRO_STATUS_SUCCESS || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        *error = "cannot write the picture";
        return false;
    }
    return true;
}
