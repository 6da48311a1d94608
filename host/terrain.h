// Terrain models of a body's surface: the height of the ground above the
// body's mean radius at a surface point.
#pragma once

#include <string>

namespace host {

struct Terrain {
    enum Kind { Flat, Slope, Hills } kind = Flat;
    double grade = 0;      // Slope: metres of rise per metre along `direction`
    double direction = 0;  // Slope: degrees from north towards east, the uphill way
    double amplitude = 0;  // Hills: m, the highest hill top above the mean
    double wavelength = 1; // Hills: m, distance between neighbouring tops
    double originLng = 0;  // degrees: the point where a slope or the hills' pattern is at 0
    double originLat = 0;  // degrees

    // Height of the ground above the mean radius, m (lng, lat in rad;
    // radius of the body in m). Inline for flat ground, which is asked for
    // several times a frame for every vessel.
    double elevation(double lng, double lat, double radius) const {
        return kind == Flat ? 0.0 : shapeElevation(lng, lat, radius);
    }
    // The same for a slope or hills.
    double shapeElevation(double lng, double lat, double radius) const;
    // The scenario text of the model ("flat", "slope 0.05 90 -80.6 28.6", ...).
    std::string text() const;
};

} // namespace host
