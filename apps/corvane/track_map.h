// A top-down map of a run (`corvane run --map FILE.png`): each vessel's
// track over the shaded height map of the terrain.
#pragma once

#include <string>
#include <vector>

namespace host {
class Simulation;
}

struct TrackPoint {
    double lng, lat; // rad
};

struct Track {
    std::string name;
    std::vector<TrackPoint> points; // where it was, a point when it had moved a little
    bool gone = false;              // deleted during the run
    double highest = 0;             // m, its greatest height above the ground
};

// Collects the tracks while the run goes on.
struct TrackRecorder {
    std::vector<Track> tracks; // in order of first appearance
    // Notes every vessel's position when it has moved more than `spacing`
    // metres (horizontally) from its last point; vessels that are gone are
    // marked so.
    void sample(const host::Simulation& sim, double spacing = 0.5);
};

// Draws the tracks over the terrain around them into a PNG picture, with a
// title, axes in metres east and north of the map's reference point, a
// colour bar of ground height and a legend. False with a message on failure.
bool drawTrackMap(const std::vector<Track>& tracks, const host::Simulation& sim, const std::string& title,
                  const std::string& path, std::string* error);
