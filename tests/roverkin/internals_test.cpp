// The vehicle's plain helpers: group-list parsing, geometry taken from mesh
// groups, and the wheel rotation states.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "group_list.h"
#include "host/mesh.h"
#include "wheel_states.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(RoverkinGroupList, PiecesBetweenSingleSpacesAreEntries) {
    struct Row {
        const char* text;          // group-list value
        std::vector<UINT> entries; // parsed entries
    };
    const Row rows[] = {
        // text              entries
        {"", {}},
        {"7", {7}},
        {"0 1 2", {0, 1, 2}},
        {"5  6", {5, 0, 6}}, // two spaces: an empty middle piece
        {"5 ", {5, 0}},      // trailing space: an empty last piece
        {" 5", {0, 5}},      // leading space: an empty first piece
        {" ", {0, 0}},
        {"\t9 +4 -0", {9, 4, 0}},   // tab is not a separator; atoi skips it
        {"12ab 3.7 x", {12, 3, 0}}, // digits up to the first other character
        {"-1", {0xffffffffu}},      // negative numbers wrap like an int cast
        {"2147483647 99999999999 -99999999999", {2147483647u, 2147483647u, 0x80000000u}}, // saturate
    };
    for (const Row& row : rows)
        EXPECT_EQ(roverkin::parseGroupList(row.text), row.entries) << "text '" << row.text << "'";
    EXPECT_TRUE(roverkin::parseGroupList(nullptr).empty());
}

// Groups: 0 a box around (1, 2, 3) of half size 0.5 (8 vertices), 1 a
// triangle with vertex mean (0, 0, 0) reaching down to y = -3, 2 no vertices.
const char* const kMesh = "v 0.5 1.5 2.5\nv 1.5 1.5 2.5\nv 0.5 2.5 2.5\nv 1.5 2.5 2.5\n"
                          "v 0.5 1.5 3.5\nv 1.5 1.5 3.5\nv 0.5 2.5 3.5\nv 1.5 2.5 3.5\n"
                          "v -1 1.5 0\nv 1 1.5 0\nv 0 -3 0\n"
                          "g box\nf 1 2 4\nf 1 4 3\nf 5 6 8\nf 5 8 7\n"
                          "g tri\nf 9 10 11\n"
                          "g empty\n";

TEST(RoverkinGeometry, CentroidExtentAndLowestPoint) {
    host::Mesh mesh = host::Mesh::parse(kMesh, "test.obj", "test");
    ASSERT_EQ(mesh.groups.size(), 3u);
    MESHHANDLE h = &mesh;
    struct Row {
        std::vector<UINT> groups; // listed groups
        VECTOR3 centroid;         // m, per-vertex mean
        double extent;            // m, largest minus smallest y
    };
    const Row rows[] = {
        // groups     centroid                                 extent
        {{0}, {1, 2, 3}, 1.0},
        {{1}, {0, 0, 0}, 4.5},
        {{0, 1}, {8.0 / 11, 16.0 / 11, 24.0 / 11}, 5.5}, // 8 box + 3 triangle vertices
        {{0, 0}, {1, 2, 3}, 1.0},                        // a group listed twice counts twice
        {{2}, {0, 0, 0}, 0.0},                           // no vertices: origin, no NaN
        {{7}, {0, 0, 0}, 0.0},                           // past the last group
        {{}, {0, 0, 0}, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("groups of size " + std::to_string(row.groups.size()) +
                     (row.groups.empty() ? "" : ", first " + std::to_string(row.groups[0])));
        const UINT* list = row.groups.empty() ? nullptr : row.groups.data();
        const UINT n = static_cast<UINT>(row.groups.size());
        const VECTOR3 c = roverkin::groupCentroid(h, list, n);
        EXPECT_NEAR(c.x, row.centroid.x, 1e-12);
        EXPECT_NEAR(c.y, row.centroid.y, 1e-12);
        EXPECT_NEAR(c.z, row.centroid.z, 1e-12);
        EXPECT_NEAR(roverkin::groupVerticalExtent(h, list, n), row.extent, 1e-12);
    }
    EXPECT_DOUBLE_EQ(roverkin::meshLowestPoint(h), -3.0);

    // No mesh at all.
    const UINT zero = 0;
    const VECTOR3 c = roverkin::groupCentroid(nullptr, &zero, 1);
    EXPECT_EQ(c.x, 0.0);
    EXPECT_EQ(c.y, 0.0);
    EXPECT_EQ(c.z, 0.0);
    EXPECT_EQ(roverkin::groupVerticalExtent(nullptr, &zero, 1), 0.0);
    EXPECT_EQ(roverkin::meshLowestPoint(nullptr), 0.0);
    host::Mesh empty = host::Mesh::parse("g only\n", "empty.obj", "empty");
    EXPECT_EQ(roverkin::meshLowestPoint(&empty), 0.0);
}

TEST(RoverkinWheelStates, AdvanceByDistanceOverCircumference) {
    const roverkin::WheelCircumferences c{0.5 * kPi, 0.5 * kPi, 0.5 * kPi}; // m, diameters 0.5 m
    struct Row {
        const char* what;            // case
        roverkin::WheelStates start; // rear, front, middle
        double distance;             // m
        bool middle;                 // vehicle has middle axles
        roverkin::WheelStates expected;
    };
    const double rev = 1.0 / (0.5 * kPi); // revolutions per metre, ~0.6366
    const Row rows[] = {
        // what                 start            distance          middle expected
        {"1 m forward", {0, 0, 0}, 1.0, true, {rev, rev, rev}},
        {"reverse 0.1 by 0.3", {0.1, 0.1, 0.1}, -0.3 * 0.5 * kPi, true, {0.8, 0.8, 0.8}},
        // 2.5 revolutions from 0.25: rear and middle keep the fraction,
        // the front state loses exactly 1.
        {"long step", {0.25, 0.25, 0.25}, 2.5 * 0.5 * kPi, true, {0.75, 1.75, 0.75}},
        {"no middle axles", {0, 0, 0.5}, 1.0, false, {rev, rev, 0.5}},
        {"standing", {0.3, 0.4, 0.5}, 0.0, true, {0.3, 0.4, 0.5}},
        {"exactly 1 stays", {0.5, 0.5, 0.5}, 0.5 * 0.5 * kPi, true, {1.0, 1.0, 1.0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const roverkin::WheelStates s = roverkin::advanceWheelStates(row.start, c, row.distance, row.middle);
        EXPECT_NEAR(s.rear, row.expected.rear, 1e-12);
        EXPECT_NEAR(s.front, row.expected.front, 1e-12);
        EXPECT_NEAR(s.middle, row.expected.middle, 1e-12);
    }
}

TEST(RoverkinWheelStates, ZeroCircumferenceKeepsStateFinite) {
    const roverkin::WheelCircumferences c{0.0, 2.0, 0.0}; // m: rear and middle without size
    const roverkin::WheelStates s = roverkin::advanceWheelStates({0.25, 0.25, 0.5}, c, 1.0, true);
    EXPECT_EQ(s.rear, 0.25);
    EXPECT_EQ(s.middle, 0.5);
    EXPECT_DOUBLE_EQ(s.front, 0.75);
    const roverkin::WheelStates back = roverkin::advanceWheelStates({0.25, 0.25, 0.5}, c, -1.0, true);
    EXPECT_TRUE(std::isfinite(back.rear) && std::isfinite(back.middle)) << back.rear << " " << back.middle;
}

} // namespace
