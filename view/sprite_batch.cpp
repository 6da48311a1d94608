/*
 * Builds each frame's sprites as quads on the CPU and draws them with one upload. begin sets the
 * axes that glows and puffs face and empties the list. glow, flame and puff each add six vertices
 * through quad. draw uploads and draws them all. release frees the GL objects, and a later draw
 * makes them again.
 */
#include "view/sprite_batch.h"

#include <cstddef>

namespace view {

namespace {
constexpr float kGlow = 0, kFlame = 1, kPuff = 2; // shapes, as the sprite shader knows them
}

void SpriteBatch::begin(const glm::vec3& r, const glm::vec3& u) {
    right = r;
    up = u;
    vertexList.clear();
}

void SpriteBatch::quad(const glm::vec3& c, const glm::vec3& a, const glm::vec3& b, const glm::vec4& tint,
                       float shape, bool flameCorners) {
    // Corners c + s a + t b with (s, t) in -1..1, or t in 0..1 along a
    // flame starting at c.
    const float t0 = flameCorners ? 0.0f : -1.0f;
    // These are two triangles, (-1,t0)-(1,t0)-(1,1) and (-1,t0)-(1,1)-(-1,1). Each vertex also
    // stores its corner, so the sprite shader can shape the sprite within the quad.
    const glm::vec2 corners[6] = {{-1, t0}, {1, t0}, {1, 1}, {-1, t0}, {1, 1}, {-1, 1}};
    for (const glm::vec2& k : corners) {
        const glm::vec3 p = c + a * k.x + b * k.y;
        vertexList.push_back({{p.x, p.y, p.z}, {k.x, k.y}, {tint.r, tint.g, tint.b, tint.a}, shape});
    }
}

void SpriteBatch::glow(const glm::vec3& centre, float radius, const glm::vec3& light) {
    // Under premultiplied blending, an alpha of 0 covers nothing behind the sprite, so a glow only
    // adds its light.
    quad(centre, right * radius, up * radius, glm::vec4(light, 0.0f), kGlow, false);
}

void SpriteBatch::flame(const glm::vec3& base, const glm::vec3& along, float length, float width,
                        const glm::vec3& light) {
    // Across the flame: perpendicular to its axis and to the line of sight.
    glm::vec3 across = glm::cross(along, base + along * (0.5f * length));
    if (glm::length(across) < 1e-6f)
        across = right;
    across = glm::normalize(across) * (0.5f * width);
    quad(base, across, along * length, glm::vec4(light, 0.0f), kFlame, true);
}

void SpriteBatch::puff(const glm::vec3& centre, float radius, const glm::vec3& colour, float opacity) {
    // The colour is premultiplied by the opacity, as the blending in draw needs.
    quad(centre, right * radius, up * radius, glm::vec4(colour * opacity, opacity), kPuff, false);
}

void SpriteBatch::draw() {
    if (vertexList.empty())
        return;
    // The layout of attributes 0 to 3 is recorded in the VAO only once, on first use.
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const GLsizei stride = sizeof(Vertex);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, corner)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, tint)));
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
        for (GLuint i = 0; i < 4; ++i)
            glEnableVertexAttribArray(i);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The whole list is uploaded again on every call.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexList.size() * sizeof(Vertex)), vertexList.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexList.size()));
}

void SpriteBatch::release() {
    if (vao) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        vao = vbo = 0;
    }
}

} // namespace view
