/*
 * Saves an RGBA buffer as a PNG through cairo. The pixels are copied into an RGB24 image with
 * alpha dropped, written to path + ".part", and only then moved onto path, so path is touched only
 * after the whole file has been written.
 */
#include "view/picture.h"

#include <cairo.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/text.h"

namespace view {

bool writePng(const std::vector<unsigned char>& rgba, int width, int height, const std::string& path,
              std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what;
        return false;
    };
    // The buffer must hold exactly width x height x 4 bytes; a 2x2 picture needs 16.
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return fail("a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels needs " +
                    std::to_string(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4) + " bytes");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return fail("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture");
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are addressed by cairo's stride, which may exceed width x 4; each 32-bit word holds
    // red, green and blue in its low three bytes.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const unsigned char* in = rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, in += 4)
            row[x] = (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | uint32_t(in[2]); // 0x00RRGGBB
    }
    cairo_surface_mark_dirty(surface);
    const std::string part = path + ".part";
    const cairo_status_t status = cairo_surface_write_to_png(surface, part.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::remove(part.c_str());
        return fail("cannot write " + part + ": " + cairo_status_to_string(status));
    }
    if (!host::replaceFile(part, path)) {
        // errno is read before std::remove, which could change it.
        const std::string why = std::strerror(errno);
        std::remove(part.c_str());
        return fail("cannot rename " + part + " to " + path + ": " + why);
    }
    return true;
}

} // namespace view
