/*
 * Draws one frame of the simulation with OpenGL: terrain, vessel meshes, sky, glows and flames,
 * particle streams, then the head-up display. Every position is made relative to the eye before it
 * is narrowed to float, which keeps coordinates near the camera precise. Impl owns the GPU state
 * kept between frames: programs, meshes uploaded once per mesh address, terrain buffers, the
 * sprite batch, particle state and the overlay. A context must be current for construction, every
 * draw and destruction, and readRgba reads back what draw left in the bound framebuffer.
 */
#include "view/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "host/simulation.h"
#include "view/gl_program.h"
#include "view/group_colours.h"
#include "view/hud_overlay.h"
#include "view/particle_streams.h"
#include "view/scene_shaders.h"
#include "view/sky_light.h"
#include "view/sprite_batch.h"
#include "view/terrain_grid.h"
#include "view/vessel_pose.h"

namespace view {

namespace {

// A slot is drawn only when its visibility has the bit for the current view: kVisibleInCockpit for
// the focus vessel seen from its cockpit, kVisibleOutside otherwise.
constexpr WORD kVisibleOutside = 1, kVisibleInCockpit = 2; // bits of a mesh's visibility mode
constexpr float kLightGlowRadius = 0.35f;                  // m, the glow of a spot light at full intensity
constexpr float kLightGlowStrength = 1.2f;                 // its brightness
// A vessel of size 40 at full main thrust gets a flame 48 m long and 6.4 m wide.
constexpr float kPlumeLengthPerSize = 1.2f;                // m of a launch vehicle's flame per metre of size
constexpr float kPlumeWidthPerSize = 0.16f;                // m of its width per metre of size

// One mesh group in the mesh's buffers.
struct GpuGroup {
    GLsizei count = 0;     // indices
    size_t firstIndex = 0; // into the index buffer
    GLint baseVertex = 0;  // into the vertex buffer
    GroupColour colour;
    // Used in cockpit view to leave out the group whose box holds the eye; it stays zero for a
    // group with no vertices.
    glm::vec3 lower{0.f}, upper{0.f}; // m, the group's box in the mesh frame
};

// A mesh uploaded once: every group's vertices in one buffer.
struct GpuMesh {
    std::string name;
    size_t groupCount = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<GpuGroup> groups;
    // The lowest y of all its groups' vertices, where a launch vehicle's flame is placed; 0 when
    // no group has vertices.
    float lowestY = 0; // m, mesh frame
};

// cone holds the cosines of half the umbra and half the penumbra, plus the range; attenuation
// holds the light's three attenuation coefficients.
struct SpotChoice {
    float distance; // m from the eye
    glm::vec3 position, direction, colour, cone, attenuation;
};

// Narrows to float; callers pass eye-relative values, so the lost precision falls far from the
// camera.
glm::vec3 toVec3(const glm::dvec3& v) {
    return glm::vec3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

} // namespace

struct SceneRenderer::Impl {
    // The lit programs by their number of spot lights, made when first needed.
    GLuint meshPrograms[kMaxSpotLights + 1] = {}, terrainPrograms[kMaxSpotLights + 1] = {};
    GLuint skyProgram = 0, spriteProgram = 0, overlayProgram = 0;
    GLuint terrainVao = 0, terrainVbo = 0, terrainEbo = 0, emptyVao = 0;
    TerrainGrid terrain;
    std::unordered_map<const host::Mesh*, GpuMesh> meshes;
    SpriteBatch sprites;
    ParticleStreams particles;
    HudOverlay hud;

    GpuMesh& upload(const host::Mesh& mesh);
    // Links on first use and caches the result; a link failure throws out of draw.
    GLuint lit(GLuint* programs, const char* vertexShader, const char* fragmentBody, size_t spots,
               const char* name) {
        if (!programs[spots])
            programs[spots] =
                linkProgram(vertexShader, litFragmentShader(fragmentBody, static_cast<int>(spots)), name);
        return programs[spots];
    }
    void setLighting(GLuint program, const SkyLight& sky, const glm::vec3& sunDir, const glm::vec3& up,
                     const std::vector<SpotChoice>& spots);
};

// Meshes are cached by address. A cached entry is reused only if its name and group count still
// match; otherwise its buffers are deleted and the mesh is uploaded again.
GpuMesh& SceneRenderer::Impl::upload(const host::Mesh& mesh) {
    auto found = meshes.find(&mesh);
    if (found != meshes.end() && found->second.name == mesh.name && found->second.groupCount == mesh.groups.size())
        return found->second;
    if (found != meshes.end()) { // a mesh of an earlier simulation at the same address
        glDeleteVertexArrays(1, &found->second.vao);
        glDeleteBuffers(1, &found->second.vbo);
        glDeleteBuffers(1, &found->second.ebo);
        meshes.erase(found);
    }
    GpuMesh g;
    g.name = mesh.name;
    g.groupCount = mesh.groups.size();
    std::vector<float> positions;
    std::vector<WORD> indices;
    bool any = false;
    for (const host::MeshGroup& group : mesh.groups) {
        GpuGroup gg;
        gg.count = static_cast<GLsizei>(group.indices.size());
        gg.firstIndex = indices.size();
        // Every group's vertices go into one shared buffer, so each group records where its
        // vertices and indices begin; its indices stay relative to its own first vertex.
        gg.baseVertex = static_cast<GLint>(positions.size() / 3);
        gg.colour = groupColour(mesh.name, group.name);
        // Starts beyond any real coordinate, so the first vertex sets both corners.
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const NTVERTEX& v : group.vertices) {
            positions.insert(positions.end(), {v.x, v.y, v.z});
            lo = glm::min(lo, glm::vec3(v.x, v.y, v.z));
            hi = glm::max(hi, glm::vec3(v.x, v.y, v.z));
        }
        if (!group.vertices.empty()) {
            gg.lower = lo;
            gg.upper = hi;
            // Only groups with vertices count toward lowestY; `any` lets the first such group set
            // it.
            g.lowestY = any ? std::min(g.lowestY, lo.y) : lo.y;
            any = true;
        }
        indices.insert(indices.end(), group.indices.begin(), group.indices.end());
        g.groups.push_back(gg);
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(),
                 GL_STATIC_DRAW);
    // Attribute 0 is the position only: three tightly packed floats per vertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    // Indices are uploaded as WORDs and drawn as GL_UNSIGNED_SHORT, so WORD must stay 16 bits
    // wide.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(WORD)), indices.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding made above is recorded in g.vao, which is still bound on return;
    // draw binds each mesh's VAO itself before drawing.
    return meshes[&mesh] = g;
}

void SceneRenderer::Impl::setLighting(GLuint program, const SkyLight& sky, const glm::vec3& sunDir,
                                      const glm::vec3& up, const std::vector<SpotChoice>& spots) {
    // Every lit program takes the same sun, ambient and fog uniforms. Spot uniforms are array
    // elements named like spotPos[0], set once for each kept light.
    setUniform(program, "sunDir", sunDir);
    setUniform(program, "sunColour", sky.sunColour);
    setUniform(program, "upDir", up);
    setUniform(program, "ambientSky", sky.ambientSky);
    setUniform(program, "ambientGround", sky.ambientGround);
    setUniform(program, "fogColour", sky.horizon * sky.horizon); // linear, for gamma 2
    setUniform(program, "fogDensity", sky.hazeDensity);
    for (size_t i = 0; i < spots.size(); ++i) {
        const std::string at = "[" + std::to_string(i) + "]";
        setUniform(program, ("spotPos" + at).c_str(), spots[i].position);
        setUniform(program, ("spotDir" + at).c_str(), spots[i].direction);
        setUniform(program, ("spotColour" + at).c_str(), spots[i].colour);
        setUniform(program, ("spotCone" + at).c_str(), spots[i].cone);
        setUniform(program, ("spotAtt" + at).c_str(), spots[i].attenuation);
    }
}

// The unlit programs are linked up front and throw on failure; the lit ones wait until draw knows
// how many spot lights it needs.
SceneRenderer::SceneRenderer() : impl(new Impl) {
    Impl& m = *impl;
    m.skyProgram = linkProgram(kSkyVertexShader, kSkyFragmentShader, "sky");
    m.spriteProgram = linkProgram(kSpriteVertexShader, kSpriteFragmentShader, "sprite");
    m.overlayProgram = linkProgram(kOverlayVertexShader, kOverlayFragmentShader, "overlay");
    glGenVertexArrays(1, &m.emptyVao);
    glGenVertexArrays(1, &m.terrainVao);
    glGenBuffers(1, &m.terrainVbo);
    glGenBuffers(1, &m.terrainEbo);
    glBindVertexArray(m.terrainVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.terrainVbo);
    const GLsizei stride = sizeof(TerrainVertex);
    // TerrainVertex is interleaved: attribute 0 is the position, 1 the normal and 2 the two ground
    // values, all read from one buffer with the struct's size as stride.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(TerrainVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(TerrainVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(TerrainVertex, ground)));
    for (GLuint i = 0; i < 3; ++i)
        glEnableVertexAttribArray(i);
    // Binding the element buffer while terrainVao is bound records it in that VAO, so draw's later
    // uploads to GL_ELEMENT_ARRAY_BUFFER reach terrainEbo.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.terrainEbo);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    Impl& m = *impl;
    for (auto& entry : m.meshes) {
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
        glDeleteBuffers(1, &entry.second.ebo);
    }
    m.sprites.release();
    m.hud.release();
    glDeleteVertexArrays(1, &m.emptyVao);
    glDeleteVertexArrays(1, &m.terrainVao);
    glDeleteBuffers(1, &m.terrainVbo);
    glDeleteBuffers(1, &m.terrainEbo);
    // Lit programs never made are still 0, which glDeleteProgram ignores.
    for (int n = 0; n <= kMaxSpotLights; ++n) {
        glDeleteProgram(m.meshPrograms[n]);
        glDeleteProgram(m.terrainPrograms[n]);
    }
    for (GLuint p : {m.skyProgram, m.spriteProgram, m.overlayProgram})
        glDeleteProgram(p);
}

void SceneRenderer::draw(host::Simulation& sim, const ViewCamera& camera, int width, int height, bool hud) {
    Impl& m = *impl;
    const host::Body& body = sim.body();
    const glm::dvec3 eye = camera.eye;
    const glm::mat4 clipFromWorld = camera.clipFromView * camera.viewFromWorld;
    // Up and the sun's direction set the sky: the sun's height above the horizon is their dot
    // product, from -1 to 1.
    const glm::vec3 up = toVec3(localUp(eye));
    const glm::vec3 sunDir = toVec3(sunDirection(body, sim.time()));
    const SkyLight sky = skyLight(glm::dot(sunDir, up));

    std::vector<const host::Vessel*> vessels;
    for (size_t i = 0; i < sim.vesselCount(); ++i)
        vessels.push_back(sim.byIndex(i));
    std::vector<VesselPose> poses;
    for (const host::Vessel* v : vessels)
        poses.push_back(vesselPose(body, *v));

    // The spot lights that are on: the nearest light the scene.
    std::vector<SpotChoice> spots;
    // The first two columns of the camera's world matrix are its right and up axes, which the
    // sprites are built to face.
    m.sprites.begin(glm::vec3(glm::inverse(camera.viewFromWorld)[0]),
                    glm::vec3(glm::inverse(camera.viewFromWorld)[1]));
    for (size_t k = 0; k < vessels.size(); ++k) {
        for (const auto& l : vessels[k]->lights) {
            if (!l->IsActive() || l->GetIntensity() <= 0)
                continue;
            const COLOUR4& d = l->GetDiffuseColour();
            const glm::vec3 colour = glm::vec3(d.r, d.g, d.b) * static_cast<float>(l->GetIntensity());
            if (colour == glm::vec3(0.f))
                continue;
            SpotChoice s;
            // poses[k].toBody maps the light's position out of the vessel's frame; subtracting the
            // eye makes it eye-relative.
            s.position = toVec3(poses[k].toBody(toGlm(l->GetPosition())) - eye);
            glm::dvec3 dir = toGlm(l->GetDirection());
            // A light with no direction shines along the vessel's third axis.
            s.direction =
                toVec3(glm::length(dir) > 0 ? poses[k].rotation * glm::normalize(dir) : poses[k].rotation[2]);
            s.colour = colour;
            // The umbra and penumbra are the cones' full apertures.
            s.cone = glm::vec3(std::cos(0.5 * l->GetUmbra()), std::cos(0.5 * l->GetPenumbra()), l->GetRange());
            double a0, a1, a2;
            l->GetAttenuation(a0, a1, a2);
            s.attenuation = glm::vec3(a0, a1, a2);
            s.distance = glm::length(s.position);
            spots.push_back(s);
            // Every lit light gets a glow, including those beyond the nearest ones kept for
            // shading. Its radius grows as the square root of intensity, so intensity 4 gives 0.7
            // m.
            m.sprites.glow(s.position, kLightGlowRadius * std::sqrt(static_cast<float>(l->GetIntensity())),
                           glm::normalize(colour) * kLightGlowStrength);
        }
    }
    // Nearest first, so trimming to kMaxSpotLights keeps the closest lights for the shaders.
    std::sort(spots.begin(), spots.end(),
              [](const SpotChoice& a, const SpotChoice& b) { return a.distance < b.distance; });
    if (spots.size() > static_cast<size_t>(kMaxSpotLights))
        spots.resize(kMaxSpotLights);

    // Whatever other drawing in the same context left set (a user
    // interface's scissor box, say) is put back to what the scene expects.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Terrain, its vertices relative to the grid's anchor.
    if (m.terrain.update(body, eye)) {
        // The grid is uploaded again only when update reports a change; its VAO is bound first, so
        // the element buffer upload goes to terrainEbo.
        glBindVertexArray(m.terrainVao);
        glBindBuffer(GL_ARRAY_BUFFER, m.terrainVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.terrain.vertices().size() * sizeof(TerrainVertex)),
                     m.terrain.vertices().data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m.terrain.indices().size() * sizeof(uint32_t)),
                     m.terrain.indices().data(), GL_STATIC_DRAW);
    }
    const GLuint terrainProgram =
        m.lit(m.terrainPrograms, kTerrainVertexShader, kTerrainFragmentShader, spots.size(), "terrain");
    glUseProgram(terrainProgram);
    m.setLighting(terrainProgram, sky, sunDir, up, spots);
    setUniform(terrainProgram, "clipFromWorld", clipFromWorld);
    glm::mat4 worldFromGrid(1.0f);
    // The grid's vertices are relative to its anchor; this translation places the anchor relative
    // to the eye, keeping both offsets small.
    worldFromGrid[3] = glm::vec4(toVec3(m.terrain.anchor() - eye), 1.0f);
    setUniform(terrainProgram, "worldFromGrid", worldFromGrid);
    glBindVertexArray(m.terrainVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m.terrain.indices().size()), GL_UNSIGNED_INT, nullptr);

    // Vessels: one draw call per mesh group with its transform.
    const GLuint meshProgram = m.lit(m.meshPrograms, kMeshVertexShader, kMeshFragmentShader, spots.size(), "mesh");
    glUseProgram(meshProgram);
    m.setLighting(meshProgram, sky, sunDir, up, spots);
    setUniform(meshProgram, "clipFromWorld", clipFromWorld);
    // Looked up once here rather than for each group, since every group sets them.
    const GLint worldFromModel = glGetUniformLocation(meshProgram, "worldFromModel");
    const GLint albedo = glGetUniformLocation(meshProgram, "albedo");
    const GLint emissive = glGetUniformLocation(meshProgram, "emissive");
    const bool cockpit = camera.mode == CameraMode::Cockpit;
    for (size_t k = 0; k < vessels.size(); ++k) {
        const host::Vessel& v = *vessels[k];
        // Only the focus vessel is seen from inside; every other vessel uses its outside
        // visibility even in cockpit view.
        const bool inside = cockpit && &v == sim.focus();
        glm::dmat4 vesselToEye(poses[k].rotation);
        vesselToEye[3] = glm::dvec4(poses[k].position - eye, 1.0);
        // The eye in the vessel's frame, with the rotation's transpose serving as its inverse.
        const glm::dvec3 eyeInVessel = glm::transpose(poses[k].rotation) * (eye - poses[k].position);
        double lowest = 0; // m, vessel frame: the lowest point of its meshes
        bool meshed = false;
        for (size_t mi = 0; mi < v.meshes.size(); ++mi) {
            const host::MeshSlot& slot = v.meshes[mi];
            if (!slot.mesh || !(slot.visibility & (inside ? kVisibleInCockpit : kVisibleOutside)))
                continue;
            GpuMesh& g = m.upload(*slot.mesh);
            // The lowest point across the drawn meshes, each moved by its slot's offset; the first
            // drawn mesh sets it.
            lowest = meshed ? std::min(lowest, g.lowestY + slot.offset.y) : g.lowestY + slot.offset.y;
            meshed = true;
            const std::vector<glm::dmat4> groups = groupTransforms(v, static_cast<unsigned>(mi), g.groups.size());
            glm::dmat4 offset(1.0);
            offset[3] = glm::dvec4(toGlm(slot.offset), 1.0);
            glBindVertexArray(g.vao);
            for (size_t gi = 0; gi < g.groups.size(); ++gi) {
                const GpuGroup& group = g.groups[gi];
                if (group.count == 0)
                    continue;
                // The slot's offset applies first, then the group's own transform from
                // groupTransforms.
                const glm::dmat4 groupToVessel = groups[gi] * offset;
                if (inside) {
                    // From the cockpit, a group around the eye (the cab) would
                    // hide the view: it is left out.
                    const glm::dvec3 e = glm::inverse(groupToVessel) * glm::dvec4(eyeInVessel, 1.0);
                    // The group is skipped only when the eye, taken back through the group's
                    // transform, lies strictly inside the group's mesh-frame box; an eye on a face
                    // still draws it.
                    if (glm::all(glm::greaterThan(e, glm::dvec3(group.lower))) &&
                        glm::all(glm::lessThan(e, glm::dvec3(group.upper))))
                        continue;
                }
                // Composed in double with the eye already subtracted, then narrowed to float.
                const glm::mat4 model(vesselToEye * groupToVessel);
                glUniformMatrix4fv(worldFromModel, 1, GL_FALSE, &model[0][0]);
                glUniform3fv(albedo, 1, &group.colour.albedo[0]);
                glUniform3fv(emissive, 1, &group.colour.emissive[0]);
                // firstIndex becomes a byte offset into the element buffer, and baseVertex is
                // added to each 16-bit index, so only each group's own indices must fit below
                // 65536.
                glDrawElementsBaseVertex(GL_TRIANGLES, group.count, GL_UNSIGNED_SHORT,
                                         reinterpret_cast<void*>(group.firstIndex * sizeof(WORD)),
                                         group.baseVertex);
            }
        }
        // A launch vehicle's engine: a flame under its lowest point.
        if (v.exhausts.empty() && v.engines.main > 0) {
            // The level is capped at 1 and the size floored at 1 m: size 40 at level 0.5 gives a
            // flame 24 m long and 6.4 m wide, with a glow of radius 5 m.
            const float level = static_cast<float>(std::min(v.engines.main, 1.0));
            const float size = static_cast<float>(std::max(v.size, 1.0));
            // Down is the negative of the vessel's second axis; the flame starts at the lowest
            // drawn point along that axis.
            const glm::vec3 down = toVec3(-(poses[k].rotation[1]));
            const glm::vec3 base = toVec3(poses[k].toBody(glm::dvec3(0.0, lowest, 0.0)) - eye);
            m.sprites.flame(base, down, kPlumeLengthPerSize * size * level, kPlumeWidthPerSize * size,
                            glm::vec3(1.0f, 0.75f, 0.4f));
            m.sprites.glow(base, 0.25f * size * level, glm::vec3(1.0f, 0.8f, 0.5f));
        }
    }

    // Sky: at the far plane, drawn last of the solid things so that only
    // the pixels nothing else covers pay for it.
    glDepthMask(GL_FALSE);
    glUseProgram(m.skyProgram);
    setUniform(m.skyProgram, "worldFromClip", glm::inverse(clipFromWorld));
    setUniform(m.skyProgram, "sunDir", sunDir);
    setUniform(m.skyProgram, "upDir", up);
    setUniform(m.skyProgram, "zenithColour", sky.zenith);
    setUniform(m.skyProgram, "horizonColour", sky.horizon);
    setUniform(m.skyProgram, "glowColour", sky.glow);
    setUniform(m.skyProgram, "starLight", sky.stars);
    glBindVertexArray(m.emptyVao);
    // One triangle with the empty VAO, so the program gets no vertex inputs from buffers; with
    // depth writes off, it leaves the depth buffer as the solids set it for the sprites.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);

    // Exhaust sprites, in proportion to their thrusters' levels (the lamps
    // of a tower are such sprites): a round glow when they are about as wide
    // as long, else a flame with a glow at its root.
    for (size_t k = 0; k < vessels.size(); ++k) {
        for (const host::ExhaustSprite& ex : vessels[k]->exhausts) {
            // An exhaust without a thruster has level 0 and is skipped.
            const double level = ex.thruster ? ex.thruster->level : 0.0;
            if (level <= 0)
                continue;
            glm::dvec3 pos = toGlm(ex.pos), dir = toGlm(ex.dir);
            // A sprite with no direction takes its thruster's position and points against its
            // thrust; with neither, it points along -z.
            if (glm::length(dir) == 0 && ex.thruster) {
                pos = toGlm(ex.thruster->pos);
                dir = -toGlm(ex.thruster->dir);
            }
            if (glm::length(dir) == 0)
                dir = glm::dvec3(0, 0, -1);
            const glm::vec3 base = toVec3(poses[k].toBody(pos) - eye);
            const glm::vec3 along = toVec3(poses[k].rotation * glm::normalize(dir));
            const float length = static_cast<float>(ex.length * level), width = static_cast<float>(ex.width);
            const glm::vec3 light(1.0f, 0.85f, 0.55f);
            // The glow's radius is at least 0.09 m. A flame is added only when the sprite is
            // longer than twice its width: length 10 and width 2 gives one, width 6 does not.
            m.sprites.glow(base, std::max(width, 0.1f) * 0.9f, light * static_cast<float>(level));
            if (length > 2.0f * width)
                m.sprites.flame(base, along, length, width, light * (0.6f * static_cast<float>(level)));
        }
    }

    // Particle streams: puffs lit by the sky, or glowing by their own light.
    m.particles.advance(body, vessels, sim.time());
    // The colour of diffuse puffs, lit by sky and sun and capped at 1 in each channel.
    const glm::vec3 vapour =
        glm::min(glm::vec3(0.9f, 0.92f, 0.95f) * (sky.ambientSky + sky.sunColour * 0.6f), glm::vec3(1.0f));
    for (const auto& entry : m.particles.streams()) {
        const StreamParticles& p = entry.second;
        // Floored at 1 ms so the fade never divides by zero; a particle at half its life is drawn
        // at half strength.
        const double life = std::max(p.spec.lifetime, 1e-3);
        for (const Particle& q : p.particles) {
            const float fade = static_cast<float>(1.0 - q.age / life);
            const float radius = static_cast<float>(particleRadius(p.spec, q.age));
            const glm::vec3 at = toVec3(q.position - eye);
            if (p.diffuse)
                m.sprites.puff(at, radius, vapour, 0.35f * fade * static_cast<float>(p.opacity));
            else // vapour that shows by its own light, as a lit vent's plume at night
                m.sprites.glow(at, radius,
                               glm::vec3(0.75f, 0.78f, 0.85f) * (fade * static_cast<float>(p.opacity)));
        }
    }

    // Sprites add their premultiplied colour over the frame; with depth writes off, solids hide
    // them but they do not hide each other.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // premultiplied
    glDepthMask(GL_FALSE);
    glUseProgram(m.spriteProgram);
    setUniform(m.spriteProgram, "clipFromWorld", clipFromWorld);
    // Draws everything collected since begin: every glow, flame and puff added above.
    m.sprites.draw();

    // The head-up display and the status line over everything.
    glDisable(GL_DEPTH_TEST);
    // The overlay's sampler reads texture unit 0, which is made active before the HUD binds its
    // texture there.
    glUseProgram(m.overlayProgram);
    setUniform(m.overlayProgram, "picture", 0);
    glActiveTexture(GL_TEXTURE0);
    m.hud.draw(sim, width, height, hud, m.overlayProgram);
    // Depth writes and blending are put back for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

std::vector<unsigned char> SceneRenderer::readRgba(int width, int height) {
    // Reads from the bound framebuffer; pack alignment 1 keeps the rows tightly packed.
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's rows start at the bottom.
    std::vector<unsigned char> out(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // Rows are flipped: in a picture 3 rows high, output row 0 takes OpenGL's row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride, out.data() + y * stride);
    return out;
}

} // namespace view
