// Particle streams as particles: every stream of every vessel emits
// particles at its rate while its thruster runs; they drift away from the
// source, grow and fade over their lifetime.
#pragma once

#include <map>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "host/world.h"

namespace view {

struct Particle {
    glm::dvec3 position; // m, body frame
    glm::dvec3 velocity; // m/s, body frame
    double age = 0;      // s
};

struct StreamParticles {
    std::vector<Particle> particles;
    double owed = 0;    // particles due but not yet emitted (a fraction of one)
    double opacity = 0; // 0..1 at the last step, from the thruster level
    bool diffuse = true;
    PARTICLESTREAMSPEC spec{};
};

class ParticleStreams {
public:
    // Moves the particles of every stream of the body's vessels on to
    // simulation time t (s): at most one lifetime is simulated, a stream
    // seen for the first time starts as if it had run for a lifetime, and
    // streams that are gone are forgotten.
    void advance(const host::Body& body, const std::vector<const host::Vessel*>& vessels, double t);
    const std::map<const host::ParticleStream*, StreamParticles>& streams() const { return state; }

private:
    void step(const host::Body& body, const host::Vessel& v, const host::ParticleStream& s, StreamParticles& p,
              double dt);
    std::map<const host::ParticleStream*, StreamParticles> state;
    double lastTime = 0;
    bool started = false;
    std::mt19937 random{12345}; // fixed seed: the same run draws the same plume
};

// The size (m, radius) of a particle of that age.
double particleRadius(const PARTICLESTREAMSPEC& spec, double age);

} // namespace view
