#include "host/terrain.h"

#include <cmath>

#include "host/journal.h"

namespace host {

double Terrain::shapeElevation(double lng, double lat, double radius) const {
    // Local east and north distances from the origin, m: a flat map of the
    // neighbourhood, which is all these models are meant for.
    const double rad = M_PI / 180.0;
    double east = (lng - originLng * rad) * radius * std::cos(originLat * rad);
    double north = (lat - originLat * rad) * radius;
    if (kind == Slope)
        return grade * (east * std::sin(direction * rad) + north * std::cos(direction * rad));
    // Hills: two crossing waves and a diagonal one, scaled so the sum never
    // exceeds the amplitude.
    double k = 2 * M_PI / wavelength;
    double h = std::sin(k * east) * std::cos(0.8 * k * north) + std::sin(0.6 * k * (east + north));
    return amplitude * 0.5 * h;
}

std::string Terrain::text() const {
    auto deg = [](double degrees) { return jsonNumber(degrees); };
    switch (kind) {
    case Slope:
        return "slope " + jsonNumber(grade) + " " + deg(direction) + " " + deg(originLng) + " " + deg(originLat);
    case Hills:
        return "hills " + jsonNumber(amplitude) + " " + jsonNumber(wavelength) + " " + deg(originLng) + " " +
               deg(originLat);
    default:
        return "flat";
    }
}

} // namespace host
