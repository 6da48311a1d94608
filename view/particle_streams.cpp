#include "view/particle_streams.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "view/vessel_pose.h"

namespace view {

namespace {

constexpr size_t kMaxParticles = 600; // per stream; beyond this the emission rate is thinned
constexpr double kLongestStep = 0.05; // s, the longest step of the particles' motion
constexpr double kLongestLife = 30.0; // s, particles live at most this long whatever the stream says

// The stream's strength at a thruster level (0..1), by its level map.
double mappedLevel(const PARTICLESTREAMSPEC& spec, double level) {
    switch (spec.levelmap) {
    case PARTICLESTREAMSPEC::LVL_FLAT:
        return level > 0 ? 1.0 : 0.0;
    case PARTICLESTREAMSPEC::LVL_SQRT:
    case PARTICLESTREAMSPEC::LVL_PSQRT:
        return std::sqrt(std::max(level, 0.0));
    default:
        return std::max(level, 0.0);
    }
}

double lifetimeOf(const PARTICLESTREAMSPEC& spec) {
    return std::clamp(spec.lifetime, 0.0, kLongestLife);
}

} // namespace

double particleRadius(const PARTICLESTREAMSPEC& spec, double age) {
    return std::max(0.5 * spec.srcsize + spec.growthrate * age, 0.01);
}

void ParticleStreams::step(const host::Body& body, const host::Vessel& v, const host::ParticleStream& s,
                           StreamParticles& p, double dt) {
    const double life = lifetimeOf(p.spec);
    for (Particle& q : p.particles) {
        q.position += q.velocity * dt;
        q.velocity *= std::exp(-std::max(p.spec.atmslowdown, 0.0) * dt);
        q.age += dt;
    }
    p.particles.erase(
        std::remove_if(p.particles.begin(), p.particles.end(), [&](const Particle& q) { return q.age >= life; }),
        p.particles.end());
    const double level = s.thruster ? s.thruster->level : 1.0;
    p.opacity = std::clamp(mappedLevel(p.spec, level), 0.0, 1.0);
    if (p.opacity <= 0 || life <= 0 || p.spec.srcrate <= 0)
        return;
    // Thinned so that a lifetime's particles stay within kMaxParticles.
    const double rate = std::min(p.spec.srcrate, kMaxParticles / life); // 1/s
    p.owed += rate * dt;
    const VesselPose pose = vesselPose(body, v);
    // Out of the source against the thruster's thrust.
    glm::dvec3 out = s.thruster ? -toGlm(s.thruster->dir) : glm::dvec3(0, 1, 0);
    if (glm::length(out) == 0)
        out = glm::dvec3(0, 1, 0);
    out = pose.rotation * glm::normalize(out);
    const glm::dvec3 source = pose.toBody(toGlm(s.pos));
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    while (p.owed >= 1.0) {
        p.owed -= 1.0;
        const glm::dvec3 spread(uniform(random), uniform(random), uniform(random));
        Particle q;
        q.velocity = (out + spread * std::max(p.spec.srcspread, 0.0)) * p.spec.v0;
        q.age = std::uniform_real_distribution<double>(0.0, dt)(random);
        q.position = source + q.velocity * q.age;
        p.particles.push_back(q);
    }
}

void ParticleStreams::advance(const host::Body& body, const std::vector<const host::Vessel*>& vessels, double t) {
    double dt = started ? t - lastTime : 0.0;
    if (dt < 0) { // the clock went back: a different run
        state.clear();
        dt = 0;
    }
    started = true;
    lastTime = t;
    std::set<const host::ParticleStream*> seen;
    for (const host::Vessel* v : vessels) {
        for (const auto& s : v->streams) {
            seen.insert(s.get());
            auto found = state.find(s.get());
            double span = dt;
            if (found == state.end()) {
                found = state.emplace(s.get(), StreamParticles{}).first;
                found->second.spec = s->spec;
                found->second.diffuse = s->spec.ltype == PARTICLESTREAMSPEC::DIFFUSE;
                span = lifetimeOf(s->spec); // as if it had run for a lifetime already
            }
            span = std::min(span, lifetimeOf(s->spec));
            while (span > 1e-9) {
                const double h = std::min(span, kLongestStep);
                step(body, *v, *s, found->second, h);
                span -= h;
            }
            if (dt == 0 && found->second.particles.empty())
                step(body, *v, *s, found->second, 0.0); // at least the level
        }
    }
    for (auto it = state.begin(); it != state.end();)
        it = seen.count(it->first) ? std::next(it) : state.erase(it);
}

} // namespace view
