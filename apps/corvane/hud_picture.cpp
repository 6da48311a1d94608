/*
 * Builds the picture from captureHud's transparent layer. The layer is written to a temporary
 * file, read back with cairo and deleted, then painted over a two-part gradient picked by how
 * light its drawings are, with a caption strip below. The result is written beside the target and
 * moved over it. Without PNG support the one function fails with a message.
 */
#include "hud_picture.h"

#if !defined(CORVANE_NO_PNG)
#include <cairo.h>
#endif
#include <cstdint>
#include <cstdio>

#include "host/simulation.h"
#include "host/text.h"
#include "hud_capture.h"

#if !defined(CORVANE_NO_PNG)
namespace {

constexpr double kCaption = 40; // pixels, the strip beneath the display

// Lightness (0..1) of what is drawn on a transparent picture, weighted by
// its opacity; 0 for an empty picture.
double meanLightness(cairo_surface_t* picture) {
    // Cairo needs pending drawing flushed before its pixel data is read directly.
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    double sum = 0, weight = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Premultiplied ARGB: the colour channels already carry the alpha.
            uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            double a = (p >> 24) / 255.0;
            sum += (0.30 * ((p >> 16) & 0xff) + 0.59 * ((p >> 8) & 0xff) + 0.11 * (p & 0xff)) / 255.0;
            weight += a;
        }
    // Dividing by the summed alpha undoes the premultiplication. One white pixel at half opacity
    // has channels of about 128 and alpha 0.5, so it adds about 0.5 to both sum and weight and
    // scores 1, not 0.5.
    return weight > 0 ? sum / weight : 0;
}

} // namespace
#endif // !CORVANE_NO_PNG

bool captureHudPicture(host::Simulation& sim, const std::string& path, std::string* error) {
#if defined(CORVANE_NO_PNG)
    (void)sim, (void)path;
    *error = "this build has no PNG painter";
    return false;
#else
    // The display alone (transparent where nothing is drawn), then laid
    // over the backdrop.
    const std::string layer = path + ".hud.part";
    if (!captureHud(sim, layer, error))
        return false;
    cairo_surface_t* hud = cairo_image_surface_create_from_png(layer.c_str());
    // The layer file is removed whether or not it could be read.
    std::remove(layer.c_str());
    if (cairo_surface_status(hud) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(hud);
        *error = "cannot read back the head-up display";
        return false;
    }
    const int w = cairo_image_surface_get_width(hud), h = cairo_image_surface_get_height(hud);
    // Opaque RGB24, the display's size plus the caption strip's 40 pixels of height.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h + static_cast<int>(kCaption));
    cairo_t* cr = cairo_create(out);
    // A sky over ground stands for the view behind the display: dark
    // behind light drawings, light behind dark ones.
    const bool light = meanLightness(hud) > 0.5;
    // Light drawings, mean above 0.5, get the darker set of greys and dark drawings the lighter
    // one.
    const double top = light ? 0.16 : 0.70, horizon = light ? 0.30 : 0.58, ground = light ? 0.20 : 0.46;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, top * 0.9, top * 0.95, top * 1.1);
    // Two stops at 0.6 make a hard horizon 60% of the way down, with sky above and ground below.
    cairo_pattern_add_color_stop_rgb(sky, 0.6, horizon * 0.95, horizon * 0.97, horizon * 1.05);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, ground, ground * 1.05, ground * 0.9);
    cairo_pattern_add_color_stop_rgb(sky, 1, ground * 0.8, ground * 0.84, ground * 0.72);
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
    // snprintf cuts the caption to 255 characters.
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
    // If either the write to the .part file or host::replaceFile fails, the .part file is removed
    // and the call returns false.
    if (status != CAIRO_STATUS_SUCCESS || !host::replaceFile(temp, path)) {
        std::remove(temp.c_str());
        *error = "cannot write the picture";
        return false;
    }
    return true;
#endif
}
