// Sprites of one frame: glows of lights and lamps, flames of exhausts and
// puffs of particle streams, gathered on the CPU and drawn together.
#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <vector>

namespace view {

class SpriteBatch {
public:
    // The eye-centred camera axes the sprites face (unit).
    void begin(const glm::vec3& right, const glm::vec3& up);
    // A round glow at `centre` (m, eye-centred world), `radius` m, adding
    // `light` (linear RGB).
    void glow(const glm::vec3& centre, float radius, const glm::vec3& light);
    // A flame from `base` along the unit `along`, `length` by `width` m,
    // turned about its axis to face the eye, adding `light`.
    void flame(const glm::vec3& base, const glm::vec3& along, float length, float width, const glm::vec3& light);
    // A puff of vapour or smoke covering `opacity` (0..1) of what is behind
    // it with `colour`.
    void puff(const glm::vec3& centre, float radius, const glm::vec3& colour, float opacity);
    size_t size() const { return vertexList.size() / 6; }

    // Draws every sprite with the bound sprite program (depth test on, no
    // depth writes, premultiplied blending). Makes its buffers on first use.
    void draw();
    void release();

private:
    struct Vertex {
        float position[3];
        float corner[2];
        float tint[4];
        float shape;
    };
    void quad(const glm::vec3& c, const glm::vec3& a, const glm::vec3& b, const glm::vec4& tint, float shape,
              bool flameCorners);
    std::vector<Vertex> vertexList;
    glm::vec3 right{1, 0, 0}, up{0, 1, 0};
    GLuint vao = 0, vbo = 0;
};

} // namespace view
