// Rendering a simulation offscreen for the view tests, and reading what the
// pictures show.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "view/offscreen_context.h"
#include "view/scene_renderer.h"

// An RGBA picture, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    // Rec. 601 lightness of a pixel, 0..255.
    double luma(int x, int y) const {
        const unsigned char* p = at(x, y);
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
    double meanLuma() const {
        double sum = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                sum += luma(x, y);
        return sum / (static_cast<double>(width) * height);
    }
    // Centre of the pixels that pass `test` (r, g, b); count 0 when none.
    struct Blob {
        int count = 0;
        glm::dvec2 centre{0.0};
    };
    Blob find(const std::function<bool(int, int, int)>& test) const {
        Blob b;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = at(x, y);
                if (test(p[0], p[1], p[2])) {
                    ++b.count;
                    b.centre += glm::dvec2(x + 0.5, y + 0.5);
                }
            }
        if (b.count)
            b.centre /= b.count;
        return b;
    }
    // Pixels whose colour differs from `other`'s by more than `by` in any channel.
    int differingPixels(const Image& other, int by) const {
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(rgba[i + c] - other.rgba[i + c]) > by) {
                    ++n;
                    break;
                }
        return n;
    }
};

// The paint of the test meshes: named so that the view paints them red
// (a car's body) or orange (an arm), easy to tell from sky and grass.
inline bool isRed(int r, int g, int b) {
    return r > 90 && r > 2 * g && r > 2 * b;
}
inline bool isOrange(int r, int g, int b) {
    return r > 100 && g > 0.25 * r && g < 0.8 * r && b < 0.6 * g;
}

// An OBJ text of boxes, one group each.
struct ObjBoxes {
    std::string text;
    int vertices = 0;
    ObjBoxes& box(const std::string& group, glm::dvec3 lo, glm::dvec3 hi) {
        text += "g " + group + "\n";
        for (int i = 0; i < 8; ++i)
            text += "v " + std::to_string(i & 1 ? hi.x : lo.x) + " " + std::to_string(i & 2 ? hi.y : lo.y) + " " +
                    std::to_string(i & 4 ? hi.z : lo.z) + "\n";
        // Six faces of two triangles, corners numbered by their bits (x 1, y 2, z 4).
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) {
            const int b = vertices + 1;
            text += "f " + std::to_string(b + f[0]) + " " + std::to_string(b + f[1]) + " " +
                    std::to_string(b + f[2]) + " " + std::to_string(b + f[3]) + "\n";
        }
        vertices += 8;
        return *this;
    }
};
