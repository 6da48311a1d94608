#include "view/terrain_grid.h"

#include <algorithm>
#include <cmath>

namespace view {

namespace {

constexpr int kCells = 128;                // cells along each side of the grid
constexpr double kReach = 20000.0;         // m, from the centre to the grid's edge
constexpr double kRebuildDistance = 2.0;   // m the eye moves before the grid is built again
constexpr double kPatternLattice = 1000.0; // m, the step of the pattern's origin (a multiple of its 10 m lines)

// Distance from the centre (m) of grid line i of 0..kCells: quadratic, so
// the cells near the eye are about 5 m wide and those at the edge 600 m.
double lineOffset(int i) {
    const double u = 2.0 * i / kCells - 1.0;
    return (u < 0 ? -1.0 : 1.0) * u * u * kReach;
}

} // namespace

bool TerrainGrid::update(const host::Body& body, const glm::dvec3& eye) {
    if (builtBody == &body && builtRadius == body.radius && glm::length(eye - builtFor) < kRebuildDistance &&
        !vertexList.empty())
        return false;
    builtBody = &body;
    builtRadius = body.radius;
    builtFor = eye;

    const glm::dvec3 d = glm::normalize(eye);
    const double lng0 = std::atan2(d.z, d.x), lat0 = std::asin(std::clamp(d.y, -1.0, 1.0)); // rad
    const glm::dvec3 east(-std::sin(lng0), 0.0, std::cos(lng0));
    const glm::dvec3 north(-std::sin(lat0) * std::cos(lng0), std::cos(lat0), -std::sin(lat0) * std::sin(lng0));
    const double R = body.radius;
    anchorPoint = d * (R + body.elevation(lng0, lat0));
    // The pattern's coordinates: metres east and north of a lattice point,
    // measured along a parallel at a latitude rounded to 0.01 rad so that
    // the pattern stays put while the grid follows the eye.
    const double patternLat = std::round(lat0 * 100.0) / 100.0;
    const double metresPerLng = R * std::cos(patternLat), metresPerLat = R;
    const double originEast = std::floor(lng0 * metresPerLng / kPatternLattice) * kPatternLattice;
    const double originNorth = std::floor(lat0 * metresPerLat / kPatternLattice) * kPatternLattice;

    const int n = kCells + 1;
    std::vector<glm::dvec3> points(static_cast<size_t>(n) * n);
    vertexList.resize(points.size());
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const glm::dvec3 q = glm::normalize(d * R + east * lineOffset(i) + north * lineOffset(j));
            const double lng = std::atan2(q.z, q.x), lat = std::asin(std::clamp(q.y, -1.0, 1.0));
            const glm::dvec3 p = q * (R + body.elevation(lng, lat));
            points[static_cast<size_t>(j) * n + i] = p;
            TerrainVertex& v = vertexList[static_cast<size_t>(j) * n + i];
            const glm::dvec3 rel = p - anchorPoint;
            v.position[0] = static_cast<float>(rel.x);
            v.position[1] = static_cast<float>(rel.y);
            v.position[2] = static_cast<float>(rel.z);
            v.ground[0] = static_cast<float>(lng * metresPerLng - originEast);
            v.ground[1] = static_cast<float>(lat * metresPerLat - originNorth);
        }
    }
    // Normals from the neighbouring points (one-sided at the edges).
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const glm::dvec3& w = points[static_cast<size_t>(j) * n + std::max(i - 1, 0)];
            const glm::dvec3& e = points[static_cast<size_t>(j) * n + std::min(i + 1, n - 1)];
            const glm::dvec3& s = points[static_cast<size_t>(std::max(j - 1, 0)) * n + i];
            const glm::dvec3& nn = points[static_cast<size_t>(std::min(j + 1, n - 1)) * n + i];
            glm::dvec3 normal = glm::normalize(glm::cross(nn - s, e - w));
            if (glm::dot(normal, points[static_cast<size_t>(j) * n + i]) < 0)
                normal = -normal;
            TerrainVertex& v = vertexList[static_cast<size_t>(j) * n + i];
            v.normal[0] = static_cast<float>(normal.x);
            v.normal[1] = static_cast<float>(normal.y);
            v.normal[2] = static_cast<float>(normal.z);
        }
    }
    if (indexList.empty()) {
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                const uint32_t a = static_cast<uint32_t>(j * n + i), b = a + 1, c = a + n, e = c + 1;
                indexList.insert(indexList.end(), {a, b, e, a, e, c});
            }
    }
    return true;
}

} // namespace view
