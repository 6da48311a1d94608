// Scenario files. See docs/formats.md.
#include <cmath>
#include <set>

#include "host/error.h"
#include "host/simulation.h"
#include "host/text.h"

namespace host {

namespace {

// TERRAIN flat | slope GRADE DIRECTION LNG LAT | hills AMPLITUDE WAVELENGTH LNG LAT
// (angles in degrees).
template <class Fail> Terrain parseTerrain(const std::vector<std::string>& w, Fail fail) {
    // A default Terrain is the flat case; only the slope and hills branches change it.
    Terrain t;
    double x[4] = {0, 0, 0, 0};
    // Accepts exactly four numbers after the kind word, with the origin latitude (the fourth) no
    // more than 90 degrees from the equator.
    auto numbers = [&]() {
        if (w.size() != 6)
            return false;
        for (int i = 0; i < 4; ++i)
            if (!parseDouble(w[2 + i], x[i]))
                return false;
        return std::fabs(x[3]) <= 90;
    };
    // "flat" followed by anything else reaches the final error instead of being taken as flat.
    if (w.size() == 2 && w[1] == "flat")
        return t;
    if (w.size() > 1 && w[1] == "slope") {
        // Only the grade's magnitude is limited (at most 10); the direction and the origin
        // longitude may be any number.
        if (!numbers() || std::fabs(x[0]) > 10)
            fail("expected 'TERRAIN slope grade direction-deg origin-lng origin-lat' with |grade| <= 10");
        t.kind = Terrain::Slope;
        t.grade = x[0];
        t.direction = x[1];
    } else if (w.size() > 1 && w[1] == "hills") {
        // The amplitude must lie from 0 to 10000 m and the wavelength must be at least 1 m.
        if (!numbers() || x[0] < 0 || x[0] > 10000 || x[1] < 1)
            fail("expected 'TERRAIN hills amplitude-m wavelength-m origin-lng origin-lat' with 0 <= amplitude <= "
                 "10000 and wavelength >= 1");
        t.kind = Terrain::Hills;
        t.amplitude = x[0];
        t.wavelength = x[1];
    } else {
        fail("expected 'TERRAIN flat', 'TERRAIN slope ...' or 'TERRAIN hills ...'");
    }
    // Both the slope and hills kinds take their origin from the last two numbers.
    t.originLng = x[2];
    t.originLat = x[3];
    return t;
}

// A path of a RUN_ line: relative to the scenario file's folder.
std::string besideScenario(const std::string& scenarioPath, const std::string& path) {
    // Empty and absolute paths are kept as given. Otherwise the scenario's folder, up to and
    // including its last '/', is put in front: "scn/a.scn" with "keys.txt" gives "scn/keys.txt". A
    // scenario path with no slash leaves the path unchanged.
    if (path.empty() || path[0] == '/')
        return path;
    size_t slash = scenarioPath.rfind('/');
    return slash == std::string::npos ? path : scenarioPath.substr(0, slash + 1) + path;
}

} // namespace

Scenario Scenario::load(const std::string& path) {
    return parse(readFile(path), path);
}

Scenario Scenario::parse(const std::string& text, const std::string& path) {
    Scenario scn;
    // Points into scn.vessels; a new vessel is pushed only when no block is open, so a later
    // push_back never moves the vessel this still points at.
    VesselSpec* open = nullptr;
    int openedAt = 0;
    int number = 0;
    std::set<std::string> names;
    int focusLine = 0;
    auto fail = [&](int line, const std::string& what) {
        throw Error(path + ":" + std::to_string(line) + ": " + what);
    };

    for (const std::string& raw : splitLines(text)) {
        ++number;
        std::string line = trim(raw);
        // Blank lines and ';' or '#' lines are skipped inside vessel blocks too, so the module
        // never sees them.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.find('\0') != std::string::npos)
            fail(number, "binary data in a scenario line");
        std::vector<std::string> w = words(line);
        if (open) {
            // Only a line that is exactly "END" after trimming closes a block; any other line is
            // stored for the module.
            if (line == "END") {
                open = nullptr;
                continue;
            }
            if (w[0] == "VESSEL")
                fail(number, "VESSEL inside the block of '" + shown(open->name) + "' (missing END for line " +
                                 std::to_string(openedAt) + "?)");
            // Set by the block's first stored line; a block with no lines keeps 0.
            if (open->firstLine == 0)
                open->firstLine = number;
            open->lines.push_back(line);
            open->lineNumbers.push_back(number);
            continue;
        }
        const std::string& key = w[0];
        if (key == "VESSEL") {
            if (w.size() != 3)
                fail(number, "expected 'VESSEL name class'");
            // Names are unique within a scenario; the set also serves the FOCUS check once all
            // lines are read.
            if (!names.insert(w[1]).second)
                fail(number, "a second vessel named '" + shown(w[1]) + "'");
            scn.vessels.push_back(VesselSpec{w[1], w[2], {}, path, number, 0, {}});
            open = &scn.vessels.back();
            openedAt = number;
        } else if (key == "DESCRIPTION") {
            // The rest of the line after the keyword, trimmed; a later DESCRIPTION replaces an
            // earlier one.
            scn.description = trim(line.substr(key.size()));
        } else if (key == "FOCUS") {
            if (w.size() != 2)
                fail(number, "expected 'FOCUS name'");
            // A later FOCUS replaces an earlier one. Its name is checked only after the last line,
            // since the vessel may come later in the file.
            scn.focus = w[1];
            focusLine = number;
        } else if (key == "BODY") {
            // A scratch Body used only to parse; copying just the name, radius and mass keeps
            // TERRAIN and LOCALTIME values set by other lines.
            Body b;
            if (w.size() != 4 || !parseDouble(w[2], b.radius) || !parseDouble(w[3], b.mass) || b.radius <= 0 ||
                b.mass <= 0)
                fail(number, "expected 'BODY name radius-in-m mass-in-kg' with positive numbers");
            scn.body.name = w[1];
            scn.body.radius = b.radius;
            scn.body.mass = b.mass;
        } else if (key == "TERRAIN") {
            scn.body.terrain = parseTerrain(w, [&](const std::string& what) { fail(number, what); });
        } else if (key == "LOCALTIME") {
            double h = 0;
            if (w.size() != 2 || !parseDouble(w[1], h) || h < 0 || h >= 24)
                fail(number, "expected 'LOCALTIME hours' with 0 <= hours < 24");
            scn.body.localTime = h;
        } else if (key == "PRELOAD") {
            if (w.size() != 2)
                fail(number, "expected 'PRELOAD library' (a name in the modules folder, or a path)");
            // The "file:line: " prefix is stored so that a failure to load the library later can
            // name this line.
            scn.preloads.push_back(PreloadSpec{w[1], path + ":" + std::to_string(number) + ": "});
        } else if (key == "RUN_TIME") {
            double t = 0;
            if (w.size() != 2 || !parseDouble(w[1], t) || t < 0 || t > 1e7)
                fail(number, "expected 'RUN_TIME seconds' with 0 <= seconds <= 1e7");
            if (scn.run.time)
                fail(number, "a second RUN_TIME");
            scn.run.time = t;
        } else if (key == "RUN_KEYS" || key == "RUN_LABELS" || key == "RUN_PICTURES") {
            // value is bound to whichever of the three run fields the keyword selects.
            std::string& value = key == "RUN_KEYS"     ? scn.run.keys
                                 : key == "RUN_LABELS" ? scn.run.labels
                                                       : scn.run.pictures;
            std::string given = trim(line.substr(key.size()));
            // An empty value means the keyword was given alone.
            if (given.empty())
                fail(number, "expected '" + key + " path' (relative to the scenario's folder)");
            if (!value.empty())
                fail(number, "a second " + key);
            // What the run reads lies beside the scenario; what it writes goes
            // where the command runs, as the scenario's tree may be read-only.
            value = key == "RUN_PICTURES" ? given : besideScenario(path, given);
        } else if (key == "END") {
            fail(number, "END without VESSEL");
        } else {
            fail(number, "unknown item '" + shown(key) + "'");
        }
    }
    // A block still open at the end of the file is reported at its VESSEL line.
    if (open)
        fail(openedAt, "the block of vessel '" + shown(open->name) + "' has no END");
    // Checked only now, because FOCUS may come before the vessel it names.
    if (!scn.focus.empty() && !names.count(scn.focus))
        fail(focusLine, "FOCUS names no vessel of the scenario: '" + shown(scn.focus) + "'");
    return scn;
}

} // namespace host
