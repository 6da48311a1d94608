// The Roverkin module's configuration, run through the stand-in host: what
// the vehicle hands to the host, the log lines that echo every value, the
// defaults derived from the mesh, and the animations built from the wheel
// groups.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "host/drawing.h"
#include "host_fixture.h"

namespace {

// Runs the Roverkin module through the host fixture and checks the results. Each test writes a
// class configuration and uses the OBJ mesh Test/Car that SetUp writes, creates a vessel, then
// checks what the vessel registered with the host (mass, meshes, touchdown points, animations and
// their rotation components, lights, attachments, drawing objects) and the log lines it wrote.
// ObjBuilder generates the mesh from boxes whose centroids and extents are known exactly, so
// logged values can be compared as text. vehicle() pairs a configuration with a new vessel, and
// vesselLog() cuts that vessel's lines out of the shared log by their "<name>: " prefix, so
// vessels within a test carry distinct names.
constexpr double kPi = 3.14159265358979323846;
// Radians per degree; for example 30 * kDeg is pi/6, whose cosine 0.866 places the side touchdown
// points.
constexpr double kDeg = kPi / 180.0;
constexpr double kTol = 1e-9; // m or rad, for values computed in double
// Angles of animation components are single precision.
constexpr double kFloatTol = 1e-6; // rad

// Writes OBJ text with boxes as groups; the box corners are exact in
// single precision, so centroids and extents are exact too.
struct ObjBuilder {
    // Accumulates the whole OBJ text; testCarMesh() reads it once, after every group has been
    // added.
    std::ostringstream text;
    // OBJ face indices are global and 1-based, so each face adds this running count plus one. For
    // example, the second box's first corner is written as index 9.
    int vertices = 0;

    // A box around (cx, cy, cz) with half sizes hx, hy, hz: 8 vertices.
    ObjBuilder& box(const std::string& group, double cx, double cy, double cz, double hx, double hy, double hz) {
        // Each call opens a new "g" group, so group numbers follow call order; the table above
        // testCarMesh() relies on that, with body as 0 and rr as 1.
        text << "g " << group << "\n";
        // Bit 0 of i selects +hx, bit 1 selects +hy and bit 2 selects +hz. For example, i = 5
        // (binary 101) gives (cx+hx, cy-hy, cz+hz). The eight corners average to exactly (cx, cy,
        // cz), and the y extent is 2*hy.
        for (int i = 0; i < 8; ++i)
            text << "v " << cx + ((i & 1) ? hx : -hx) << " " << cy + ((i & 2) ? hy : -hy) << " "
                 << cz + ((i & 4) ? hz : -hz) << "\n";
        // Two triangles per side, indexed by corner bit pattern. Faces {0,1,3} and {0,3,2} use the
        // corners with bit 2 clear (the -hz side), and {4,6,7} and {4,7,5} use the +hz side.
        static const int faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                         {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
        for (const auto& f : faces)
            text << "f " << vertices + f[0] + 1 << " " << vertices + f[1] + 1 << " " << vertices + f[2] + 1
                 << "\n";
        // Advances past this box's corners so the next group's faces refer to its own vertices.
        vertices += 8;
        return *this;
    }
    // One triangle: 3 vertices.
    ObjBuilder& triangle(const std::string& group, const VECTOR3& a, const VECTOR3& b, const VECTOR3& c) {
        text << "g " << group << "\n";
        // The vertices are written in the given order, so the face below refers to them as the
        // next three indices.
        for (const VECTOR3& p : {a, b, c})
            text << "v " << p.x << " " << p.y << " " << p.z << "\n";
        text << "f " << vertices + 1 << " " << vertices + 2 << " " << vertices + 3 << "\n";
        vertices += 3;
        return *this;
    }
    // A group with no faces, hence no vertices.
    ObjBuilder& empty(const std::string& group) {
        // Gives the mesh a group index that owns no vertex. Group 8 is used this way to check that
        // centroids and extents of nothing come out as zero rather than NaN.
        text << "g " << group << "\n";
        return *this;
    }
};

// The test vehicle's mesh "Test/Car". Groups:
//   0 body      x +-1, y 0..1.5, z +-2
//   1 RR, 2 RL  centre (+-0.75, 0, -1.25), height 1.0   (lowest point -0.5)
//   3 FL, 4 FR  centre (+-0.75, 0.125, 1.5), height 0.75
//   5 steering wheel centre (-0.25, 1, 0.5)
//   6 MR, 7 ML  centre (+-0.75, 0, -0.25), height 1.0
//   8 a group without vertices
//   9 a triangle with vertex mean (1.5, 0.5, 3)
std::string testCarMesh() {
    ObjBuilder b;
    // Worked extents: the body's centre y 0.75 with half height 0.75 spans y 0..1.5. The rear
    // boxes' half height 0.5 gives height 1.0 and a lowest vertex of -0.5. The front boxes' half
    // height 0.375 gives 0.75. The triangle's mean is ((1+2+1.5)/3, (0+0+1.5)/3, 3) = (1.5, 0.5,
    // 3).
    b.box("body", 0, 0.75, 0, 1, 0.75, 2)
        .box("rr", 0.75, 0, -1.25, 0.125, 0.5, 0.5)
        .box("rl", -0.75, 0, -1.25, 0.125, 0.5, 0.5)
        .box("fl", -0.75, 0.125, 1.5, 0.125, 0.375, 0.375)
        .box("fr", 0.75, 0.125, 1.5, 0.125, 0.375, 0.375)
        .box("steering", -0.25, 1, 0.5, 0.125, 0.125, 0.0625)
        .box("mr", 0.75, 0, -0.25, 0.125, 0.5, 0.5)
        .box("ml", -0.75, 0, -0.25, 0.125, 0.5, 0.5)
        .empty("nothing")
        .triangle("tri", {1, 0, 3}, {2, 0, 3}, {1.5, 1.5, 3});
    // The builder's vertex count is only used while building; only the text is returned.
    return b.text.str();
}

// One group per wheel and no steering wheel or middle axles. The tests below expect this to
// produce three animations and eight components.
const char* const kWheels = "Mesh = Test/Car\n"
                            "Rear_Right_Groups = 1\n"
                            "Rear_Left_Groups = 2\n"
                            "Front_Left_Groups = 3\n"
                            "Front_Right_Groups = 4\n";

// A tolerance of 0 makes EXPECT_NEAR pass only on exact equality; it is used where values come
// straight from configuration text or exact box corners.
void expectVector(const VECTOR3& actual, double x, double y, double z, double tolerance, const char* what) {
    EXPECT_NEAR(actual.x, x, tolerance) << what << ".x";
    EXPECT_NEAR(actual.y, y, tolerance) << what << ".y";
    EXPECT_NEAR(actual.z, z, tolerance) << what << ".z";
}

// Indents each line by two spaces, for failure messages that show the whole captured log.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += "  " + l + "\n";
    return all;
}

// Each test gets the host fixture plus the Test/Car mesh file; vessels are created on demand
// through vehicle().
class RoverkinConfig : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Written for every test. MissingMeshGivesWorkingVehicleWithoutMesh omits the Mesh key and
        // so still takes the no-mesh path although the file exists.
        writeMesh("Test/Car", testCarMesh());
    }

    // Creates vessel `name` of a new class whose configuration is `body`.
    host::Vessel& vehicle(const std::string& name, const std::string& body) {
        // The class name is built from the vessel name, so each vessel in a test gets its own
        // class and configuration file.
        writeConfig("RK_" + name, "Roverkin", body);
        return create(name, "RK_" + name);
    }

    // The log lines this vessel wrote: "<name>: ..." and the unprefixed
    // entry lines ("n.", "Axle:") that follow them.
    std::vector<std::string> vesselLog(const std::string& name) {
        // Collects lines in order. A line starting with "<name>: " switches collection on, "n."
        // and "Axle:" continuation lines keep the current state, and any other line switches it
        // off. A continuation line right after another vessel's header is therefore left out.
        std::vector<std::string> out;
        bool inside = false;
        for (const std::string& line : logLines()) {
            // rfind with start position 0 only matches at the beginning, so this is a starts-with
            // test.
            if (line.rfind(name + ": ", 0) == 0)
                inside = true;
            else if (line.rfind("n.", 0) != 0 && line.rfind("Axle:", 0) != 0)
                inside = false;
            if (inside)
                out.push_back(line);
        }
        return out;
    }

    // Number of this vessel's log lines containing `text`.
    int countContaining(const std::string& name, const std::string& text) {
        int n = 0;
        for (const std::string& line : vesselLog(name))
            n += line.find(text) != std::string::npos;
        return n;
    }

    static const MGROUP_ROTATE& rotation(const host::AnimationComponent* c) {
        // Every component these tests inspect is read as a rotation whose transform is an
        // MGROUP_ROTATE.
        return *static_cast<const MGROUP_ROTATE*>(c->transform);
    }
    // Copies ngrp indices from grp so they can be compared with a brace list by EXPECT_EQ.
    static std::vector<UINT> groups(const MGROUP_ROTATE& r) { return std::vector<UINT>(r.grp, r.grp + r.ngrp); }
};

// --- Defaults ----------------------------------------------------------------

TEST_F(RoverkinConfig, OnlyMeshTakesEveryDefault) {
    host::Vessel& v = vehicle("Plain", "Mesh = Test/Car\n");
    // With only Mesh given, mass, visibility, clip radius and size come from the module's
    // defaults.
    EXPECT_DOUBLE_EQ(v.emptyMass, 1000.0);
    ASSERT_EQ(v.meshes.size(), 1u);
    EXPECT_EQ(v.meshes[0].name, "Test/Car");
    EXPECT_NE(v.meshes[0].mesh, nullptr);
    EXPECT_EQ(v.meshes[0].visibility, 3);
    expectVector(v.cameraOffset, 0, 0, 0, 0, "cameraOffset");
    EXPECT_DOUBLE_EQ(v.clipRadius, 0.01);
    EXPECT_DOUBLE_EQ(v.size, 1.0);
    // No wheels: no animations at all.
    EXPECT_TRUE(v.animations.empty()) << v.animations.size() << " animations";

    // The whole ordered log is compared, so any extra, missing or reordered line fails. No "n."
    // lines appear because every group list is empty. There are no Middle, Steering Wheel, Four
    // Wheels or Listening lines, which the other tests only see when those keys are set.
    const std::vector<std::string> expected = {
        "Plain: Meshname:Test/Car",
        "Plain: Cockpit Position: 0.000 0.000 0.000",
        "Plain: Acceleration:1.000 Gs Brake:1.000 Gs Maximum Speed:100000.000 km/h Max Reverse Speed:50000.000 "
        "km/h",
        "Plain: Always Upright FALSE",
        "Plain: No Steering Animation FALSE",
        "Plain: Steering Speed Factor:2.000 Maximum Steering Angle:45.000",
        "Plain: Full Pedal Time:0.010",
        "Plain: Rear Right Groups: 0",
        "Plain: Rear Left Groups: 0",
        "Plain: Front Left Groups: 0",
        "Plain: Front Right Groups: 0",
        "Plain: Rear Axle Position-> x:0.000000 y:0.000000 z:0.000000",
        "Plain: Front Right Axle Position-> x:0.000000 y:0.000000 z:0.000000",
        "Plain: Steering Axis Position-> x:0.000000 y:0.000000 z:0.000000",
        "Plain: Front Wheels Camber = 0.000",
        "Plain: Front Wheels Diameter: 0.0000",
        "Plain: Rear Wheels Diameter: 0.0000",
        "Plain: Height From Ground = 0.500",
        "Plain: Towing Attachment Position: 0.000 0.000 0.000",
        "Plain: Tow Max Angle:160.0",
    };
    // vesselLog is called a second time only to build the failure message.
    EXPECT_EQ(vesselLog("Plain"), expected) << joined(vesselLog("Plain"));

    // Touchdown points from wheelbase 5 and the mesh's lowest vertex (-0.5).
    ASSERT_EQ(v.touchdown.size(), 4u);
    // The expected wheelbase is 5 even though both axle positions are logged as zero, and h is 0.5
    // from the mesh's lowest vertex at -0.5.
    const double w = 5.0, h = 0.5;
    // Points 1 and 3 lie on a circle of radius w, 30 degrees behind the x axis, and point 2 lies
    // at z = w. With w = 5 that is (+-4.330, -0.5, -2.5) and (0, -0.5, 5), an equilateral
    // triangle. Point 4 lies at y = 75, far above.
    expectVector(v.touchdown[0].pos, w * std::cos(30 * kDeg), -h, -w * 0.5, kTol, "touchdown 1");
    expectVector(v.touchdown[1].pos, 0, -h, w, kTol, "touchdown 2");
    expectVector(v.touchdown[2].pos, -w * std::cos(30 * kDeg), -h, -w * 0.5, kTol, "touchdown 3");
    expectVector(v.touchdown[3].pos, 0, 15 * w, 0, kTol, "touchdown 4");
}

TEST_F(RoverkinConfig, AxlePositionsAndDiametersComeFromWheelGroups) {
    host::Vessel& v = vehicle("Derived", kWheels);
    const std::vector<std::string> log = vesselLog("Derived");
    // Uses EXPECT rather than ASSERT, so every missing line is reported in one run.
    auto has = [&](const std::string& line) {
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << "missing: " << line << "\n"
                                                                      << joined(log);
    };
    // Rear axle: centroid of the rear-right wheel with x = 0; front axle and
    // steering axis: centroid of the front-right wheel, x kept.
    has("Derived: Rear Axle Position-> x:0.000000 y:0.000000 z:-1.250000");
    // The front-right box's centre (0.75, 0.125, 1.5) is used unchanged for both the front axle
    // and the steering axis.
    has("Derived: Front Right Axle Position-> x:0.750000 y:0.125000 z:1.500000");
    has("Derived: Steering Axis Position-> x:0.750000 y:0.125000 z:1.500000");
    // The diameters are the wheel groups' vertical extents: front boxes 2*0.375 = 0.75, rear boxes
    // 2*0.5 = 1.0.
    has("Derived: Front Wheels Diameter: 0.7500");
    has("Derived: Rear Wheels Diameter: 1.0000");
    // The rear wheel boxes reach down to y = -0.5, the mesh's lowest vertex, which gives a height
    // of 0.5.
    has("Derived: Height From Ground = 0.500");

    // Wheelbase 1.5 - (-1.25) = 2.75 shows in the touchdown triangle.
    ASSERT_EQ(v.touchdown.size(), 4u);
    // The circumradius equals the wheelbase, so touchdown point 2's z carries it directly.
    EXPECT_NEAR(v.touchdown[1].pos.z, 2.75, kTol);
}

TEST_F(RoverkinConfig, CentroidIsMeanOverAllVerticesNotOverGroupCentres) {
    // Group 4 (8 vertices, centre (0.75, 0.125, 1.5)) and group 9 (3
    // vertices, mean (1.5, 0.5, 3)): (8 c4 + 3 c9) / 11.
    vehicle("Mean", "Mesh = Test/Car\nFront_Right_Groups = 4 9\n");
    // A vertex-weighted mean gives x = 10.5/11 = 0.954545, y = 2.5/11 = 0.227273 and z = 21/11 =
    // 1.909091. Averaging the two group centres would give x = 1.125 instead, so the two methods
    // are distinguishable.
    const double x = (8 * 0.75 + 3 * 1.5) / 11, y = (8 * 0.125 + 3 * 0.5) / 11, z = (8 * 1.5 + 3 * 3.0) / 11;
    char line[160];
    // Six decimals, matching the module's axle position format, so the line must appear verbatim.
    std::snprintf(line, sizeof line, "Mean: Front Right Axle Position-> x:%.6f y:%.6f z:%.6f", x, y, z);
    EXPECT_EQ(countContaining("Mean", line), 1) << "expected " << line << "\n" << joined(vesselLog("Mean"));
}

TEST_F(RoverkinConfig, ConfiguredValuesOverrideMeshDefaults) {
    // The explicit axle positions and height replace the values that kWheels' groups would
    // otherwise yield, and they change the touchdown geometry below.
    host::Vessel& v = vehicle("Given", std::string(kWheels) + "Front_Axle_Pos = 0.5 0.25 2\n"
                                                              "Rear_Axle_Pos = 0 0.25 -1\n"
                                                              "Height_From_Ground = 0.75\n"
                                                              "Empty_Mass = 1500\n"
                                                              "Cockpit_Pos = -0.5 1 0.25\n");
    EXPECT_DOUBLE_EQ(v.emptyMass, 1500.0);
    expectVector(v.cameraOffset, -0.5, 1, 0.25, 0, "cameraOffset");

    // Touchdown points: k = m g / 1.5, damping 2 * 0.9 * sqrt(k m),
    // friction 3 and 3; wheelbase 2 - (-1) = 3, height 0.75.
    const double m = 1500, w = 3, h = 0.75;
    // With m = 1500: k = 1500 * 9.80655 / 1.5 = 9806.55, and damping = 1.8 * sqrt(9806.55 * 1500),
    // about 6903.6.
    const double k = m * 9.80655 / 1.5;
    const double damping = 2 * 0.9 * std::sqrt(k * m);
    ASSERT_EQ(v.touchdown.size(), 4u);
    // With w = 3: side points at (+-2.598, -0.75, -1.5), front point at (0, -0.75, 3) and top
    // point at y = 45.
    const VECTOR3 expected[4] = {{w * std::cos(30 * kDeg), -h, -w * std::sin(30 * kDeg)},
                                 {0, -h, w},
                                 {-w * std::cos(30 * kDeg), -h, -w * std::sin(30 * kDeg)},
                                 {0, 15 * w, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("touchdown point " + std::to_string(i + 1));
        expectVector(v.touchdown[i].pos, expected[i].x, expected[i].y, expected[i].z, kTol, "pos");
        // Relative tolerance of 1e-9 of the expected magnitude, since k and damping are in the
        // thousands.
        EXPECT_NEAR(v.touchdown[i].stiffness, k, 1e-9 * k);
        EXPECT_NEAR(v.touchdown[i].damping, damping, 1e-9 * damping);
        EXPECT_DOUBLE_EQ(v.touchdown[i].mu, 3.0);
        EXPECT_DOUBLE_EQ(v.touchdown[i].mu_lng, 3.0);
    }
}

// --- Group lists ---------------------------------------------------------------

TEST_F(RoverkinConfig, GroupListValuesGiveEntriesInTheLog) {
    struct Row {
        const char* value;        // "Rear_Right_Groups" value (the host trims the ends)
        std::vector<int> entries; // logged "n.i = v" values, in order
    };
    // Expected parsing: an empty field between two spaces ("5  6") and a non-numeric token ("3 x
    // 4") each yield an entry 0. Trailing letters ("7abc") yield 7 with no extra entry. Signs are
    // kept, and an empty value yields no entries.
    const Row rows[] = {
        // value        entries
        {"5 6 7", {5, 6, 7}}, {"5  6", {5, 0, 6}}, {"12", {12}}, {"3 x 4", {3, 0, 4}},
        {"7abc 8", {7, 8}},   {"-1 +2", {-1, 2}},  {"", {}},
    };
    int index = 0;
    for (const Row& row : rows) {
        // Names List0, List1 and so on keep each row's log lines apart from the others.
        const std::string name = "List" + std::to_string(index++);
        SCOPED_TRACE(std::string("value '") + row.value + "'");
        vehicle(name, std::string("Mesh = Test/Car\nRear_Right_Groups = ") + row.value + "\n");
        std::vector<std::string> expected = {name + ": Rear Right Groups: " + std::to_string(row.entries.size())};
        for (size_t i = 0; i < row.entries.size(); ++i)
            expected.push_back("n." + std::to_string(i) + " = " + std::to_string(row.entries[i]));
        const std::vector<std::string> log = vesselLog(name);
        auto at = std::find(log.begin(), log.end(), expected[0]);
        ASSERT_NE(at, log.end()) << joined(log);
        // Takes the header, the expected entries and one more line, clamped at the end of the log.
        // If the log ends early, the size check below fails instead of reading past it.
        std::vector<std::string> actual(at, std::min(log.end(), at + static_cast<long>(expected.size()) + 1));
        // The next line is the next wheel's header, not another entry.
        ASSERT_EQ(actual.size(), expected.size() + 1) << joined(log);
        // The extra line must be the next wheel's header, proving that no additional entry was
        // logged.
        EXPECT_EQ(actual.back(), name + ": Rear Left Groups: 0");
        actual.pop_back();
        EXPECT_EQ(actual, expected) << joined(actual);
    }
}

// --- Middle axles ----------------------------------------------------------------

TEST_F(RoverkinConfig, MiddleAxleWithoutGroupsKeyMovesGroupZero) {
    // Two middle axles but only Middle_Groups_2, so axle 1 has no group key; it is logged with the
    // single entry 0 and moves the body.
    host::Vessel& v = vehicle("Six", std::string(kWheels) + "Middle_Axles_N = 2\nMiddle_Groups_2 = 6 7\n");
    const std::vector<std::string> log = vesselLog("Six");
    const std::vector<std::string> expected = {"Six: Middle Axles Present, n: 2", "Axle:1 n.0 = 0",
                                               "Axle:2 n.0 = 6", "Axle:2 n.1 = 7",
                                               // Diameter of axle 1, i.e. of group 0 (the body, 1.5 m tall).
                                               "Six: Middle Diameter: 1.500"};
    auto at = std::find(log.begin(), log.end(), expected[0]);
    ASSERT_NE(at, log.end()) << joined(log);
    EXPECT_EQ(std::vector<std::string>(at, std::min(log.end(), at + static_cast<long>(expected.size()))), expected)
        << joined(log);

    // The fourth animation spins both middle axles about x through their
    // centroids: group 0's centre and the mean of groups 6 and 7.
    ASSERT_EQ(v.animations.size(), 4u);
    const auto& middle = v.animations[3].components;
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(groups(rotation(middle[0])), std::vector<UINT>{0});
    // The body box's centre (0, 0.75, 0).
    expectVector(rotation(middle[0]).ref, 0, 0.75, 0, kTol, "axle 1 ref");
    EXPECT_EQ(groups(rotation(middle[1])), (std::vector<UINT>{6, 7}));
    // Mean of the mr and ml boxes: x (0.75 - 0.75)/2 = 0, y 0, z -0.25.
    expectVector(rotation(middle[1]).ref, 0, 0, -0.25, kTol, "axle 2 ref");
    for (const host::AnimationComponent* c : middle) {
        expectVector(rotation(c).axis, 1, 0, 0, 0, "middle axis");
        // Component angles are single precision, hence kFloatTol instead of kTol.
        EXPECT_NEAR(rotation(c).angle, 2 * kPi, kFloatTol);
        EXPECT_EQ(c->parent, nullptr);
        EXPECT_EQ(c->state0, 0.0);
        EXPECT_EQ(c->state1, 1.0);
    }
}

TEST_F(RoverkinConfig, MiddleAxleCountBelowOneMeansNoMiddleAxles) {
    for (const char* n : {"0", "-3"}) {
        // A count starting with '-' selects a different vessel name, so the two iterations' logs
        // never mix.
        const std::string name = n[0] == '-' ? "NegativeCount" : "ZeroCount";
        SCOPED_TRACE(std::string("Middle_Axles_N = ") + n);
        host::Vessel& v =
            vehicle(name, std::string(kWheels) + "Middle_Axles_N = " + n + "\nMiddle_Groups_1 = 6\n");
        EXPECT_EQ(countContaining(name, "Middle"), 0) << joined(vesselLog(name));
        EXPECT_EQ(countContaining(name, "Axle:"), 0) << joined(vesselLog(name));
        // Only steering, rear and front animations exist; the Middle_Groups_1 line is ignored.
        EXPECT_EQ(v.animations.size(), 3u);
    }
}

TEST_F(RoverkinConfig, AbsurdMiddleAxleCountIsCappedAndLogged) {
    // No Middle_Groups keys are given, so each of the 64 capped axles falls back to group 0, the
    // body.
    host::Vessel& v = vehicle("Many", std::string(kWheels) + "Middle_Axles_N = 1000000000\n");
    EXPECT_EQ(countContaining("Many", "Many: Middle_Axles_N 1000000000 above the limit of 64, cut"), 1)
        << joined(vesselLog("Many"));
    EXPECT_EQ(countContaining("Many", "Many: Middle Axles Present, n: 64"), 1);
    EXPECT_EQ(countContaining("Many", "Axle:64 n.0 = 0"), 1);
    // The trailing space keeps this from matching only a prefix of a longer axle number.
    EXPECT_EQ(countContaining("Many", "Axle:65 "), 0);
    ASSERT_EQ(v.animations.size(), 4u);
    EXPECT_EQ(v.animations[3].components.size(), 64u);
}

// --- Animations -------------------------------------------------------------------

// Component order: steering wheel, then for FR, FL, RR, RL a steering
// component on animation 0 and a spin component on the wheel's animation.
TEST_F(RoverkinConfig, WheelAnimationsHangSpinOnSteering) {
    // The test expects these settings to change the front steering angle, the front spin axes
    // (through camber) and the steering wheel component.
    host::Vessel& v = vehicle("Anim", std::string(kWheels) + "Max_Steering_Angle = 30\n"
                                                             "Camber = 10\n"
                                                             "Steering_Wheel_Groups = 5\n"
                                                             "Steering_Wheel_Axis = 0 -0.5 -1\n");
    ASSERT_EQ(v.animations.size(), 3u); // steering 0, rear wheels 1, front wheels 2
    for (const host::Animation& a : v.animations)
        EXPECT_EQ(a.initialState, 0.0);
    // One steering wheel component plus a steer and spin pair for each of the four wheels: 1 + 4*2
    // = 9.
    ASSERT_EQ(v.components.size(), 9u);
    // Raw pointers from the owning vector, comparable with each spin component's parent.
    auto c = [&](size_t i) { return v.components[i].get(); };

    // Steering wheel: a full turn over the steering range.
    EXPECT_EQ(c(0)->anim, 0u);
    EXPECT_EQ(groups(rotation(c(0))), std::vector<UINT>{5});
    expectVector(rotation(c(0)).ref, -0.25, 1, 0.5, kTol, "steering wheel ref");
    expectVector(rotation(c(0)).axis, 0, -0.5, -1, 0, "steering wheel axis");
    // A full turn, 2*pi, over the animation's whole state range.
    EXPECT_NEAR(rotation(c(0)).angle, 2 * kPi, kFloatTol);

    // The front steering angle is twice Max_Steering_Angle: 2 * 30 = 60 degrees. Over the steer
    // components' state range of -0.5 to 0.5, that gives 30 degrees to either side.
    const double aFront = 2 * 30 * kDeg;
    struct Wheel {
        const char* what;   // wheel
        size_t steer, spin; // component indices
        UINT anim;          // spin animation
        UINT group;         // its mesh group
        VECTOR3 steerRef, steerAxis;
        double steerAngle; // rad
        VECTOR3 spinRef, spinAxis;
        double spinAngle; // rad
    };
    // A camber of 10 degrees tilts the front spin axes to about (0.985, 0.174, 0). FL mirrors the
    // x component and takes the angle -2*pi.
    const double cc = std::cos(10 * kDeg), sc = std::sin(10 * kDeg);
    const Wheel wheels[] = {
        // what  steer spin anim group  steer ref / axis / angle           spin ref / axis / angle
        {"FR", 1, 2, 2, 4, {0.75, 0.125, 1.5}, {0, 1, 0}, aFront, {0.75, 0.125, 1.5}, {cc, sc, 0}, 2 * kPi},
        {"FL", 3, 4, 2, 3, {-0.75, 0.125, 1.5}, {0, 1, 0}, aFront, {-0.75, 0.125, 1.5}, {-cc, sc, 0}, -2 * kPi},
        // Rear steering without four-wheel steering: angle 0; the rear
        // steering axis defaults to the rear-right centroid.
        {"RR", 5, 6, 1, 1, {0.75, 0, -1.25}, {0, -1, 0}, 0, {0, 0, -1.25}, {1, 0, 0}, 2 * kPi},
        {"RL", 7, 8, 1, 2, {-0.75, 0, -1.25}, {0, -1, 0}, 0, {0, 0, -1.25}, {1, 0, 0}, 2 * kPi},
    };
    for (const Wheel& w : wheels) {
        SCOPED_TRACE(w.what);
        const host::AnimationComponent* steer = c(w.steer);
        const host::AnimationComponent* spin = c(w.spin);
        EXPECT_EQ(steer->anim, 0u);
        // Steering components span states -0.5 to 0.5, whereas spin components span 0 to 1.
        EXPECT_EQ(steer->state0, -0.5);
        EXPECT_EQ(steer->state1, 0.5);
        EXPECT_EQ(steer->parent, nullptr);
        // The steer component carries no groups; the wheel turns with it only because the spin
        // component names it as parent.
        EXPECT_EQ(rotation(steer).ngrp, 0u); // moves nothing itself
        expectVector(rotation(steer).ref, w.steerRef.x, w.steerRef.y, w.steerRef.z, kTol, "steer ref");
        expectVector(rotation(steer).axis, w.steerAxis.x, w.steerAxis.y, w.steerAxis.z, 0, "steer axis");
        EXPECT_NEAR(rotation(steer).angle, w.steerAngle, kFloatTol);

        EXPECT_EQ(spin->anim, w.anim);
        EXPECT_EQ(spin->state0, 0.0);
        EXPECT_EQ(spin->state1, 1.0);
        EXPECT_EQ(spin->parent, steer);
        EXPECT_EQ(groups(rotation(spin)), std::vector<UINT>{w.group});
        expectVector(rotation(spin).ref, w.spinRef.x, w.spinRef.y, w.spinRef.z, kTol, "spin ref");
        expectVector(rotation(spin).axis, w.spinAxis.x, w.spinAxis.y, w.spinAxis.z, kTol, "spin axis");
        EXPECT_NEAR(rotation(spin).angle, w.spinAngle, kFloatTol);
    }
}

TEST_F(RoverkinConfig, SteeringAnglesFollowVehicleKind) {
    struct Row {
        const char* name;   // vessel
        const char* extra;  // configuration lines added to the four wheels
        // With the default 45-degree maximum, 1 means 2*45 = 90 degrees (pi/2) and 0 means no
        // steering movement.
        double front, rear; // steering component angles, in multiples of 2 x 45 deg
    };
    const Row rows[] = {
        // name         extra                                                       front rear
        {"Car", "", 1, 0},
        {"FourWheels", "Four_Wheels_Steering = TRUE\n", 1, 1},
        {"Bike", "Is_Motorcycle = TRUE\n", 0, 0},
        {"BikeFour", "Is_Motorcycle = TRUE\nFour_Wheels_Steering = TRUE\n", 0, 1},
        {"Rigid", "No_Steering_Animation = TRUE\nFour_Wheels_Steering = TRUE\nSteering_Wheel_Groups = 5\n", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host::Vessel& v = vehicle(row.name, std::string(kWheels) + row.extra);
        std::vector<double> front, rear, wheel;
        // Animation-0 components are sorted into three kinds. Those with groups are the steering
        // wheel; group-less ones with axis y > 0 are front steering ({0,1,0}); the rest are rear
        // steering ({0,-1,0}).
        for (const auto& c : v.components) {
            if (c->anim != 0)
                continue;
            const MGROUP_ROTATE& r = rotation(c.get());
            if (r.ngrp != 0)
                wheel.push_back(r.angle);
            else
                (r.axis.y > 0 ? front : rear).push_back(r.angle);
        }
        // A motorcycle and a rigid configuration still create two front and two rear steering
        // components; only their angles differ.
        ASSERT_EQ(front.size(), 2u);
        ASSERT_EQ(rear.size(), 2u);
        for (double a : front)
            EXPECT_NEAR(a, row.front * 2 * 45 * kDeg, kFloatTol);
        for (double a : rear)
            EXPECT_NEAR(a, row.rear * 2 * 45 * kDeg, kFloatTol);
        // The steering wheel turns even when the wheels do not.
        for (double a : wheel)
            EXPECT_NEAR(a, 2 * kPi, kFloatTol);
    }
}

TEST_F(RoverkinConfig, FourWheelSteeringHalvesWheelbaseAndLogsRearAxis) {
    host::Vessel& v = vehicle("Four", std::string(kWheels) + "Four_Wheels_Steering = TRUE\n");
    // The rear steering axis defaults to the rear-right box's centre (0.75, 0, -1.25) and is
    // logged in three-decimal format.
    EXPECT_EQ(countContaining("Four", "Four: Four Wheels Steering TRUE, Rear Steering Axis: 0.750 0.000 -1.250"),
              1)
        << joined(vesselLog("Four"));
    // Full axle distance 2.75, halved: 1.375 is the triangle's circumradius.
    ASSERT_EQ(v.touchdown.size(), 4u);
    // 2.75 / 2 = 1.375, so point 1's x is 1.375 * 0.866 = 1.1908 and point 4's y is 20.625.
    EXPECT_NEAR(v.touchdown[1].pos.z, 1.375, kTol);
    EXPECT_NEAR(v.touchdown[0].pos.x, 1.375 * std::cos(30 * kDeg), kTol);
    EXPECT_NEAR(v.touchdown[3].pos.y, 15 * 1.375, kTol);

    // Without Four_Wheels_Steering no such line is logged at all.
    vehicle("Two", kWheels);
    EXPECT_EQ(countContaining("Two", "Four Wheels Steering"), 0);
}

TEST_F(RoverkinConfig, OneSidedVehicleAnimatesOnlyItsWheels) {
    // A motorcycle: one front and one rear wheel on the centre line.
    host::Vessel& v = vehicle("Moto", "Mesh = Test/Car\nIs_Motorcycle = TRUE\nRear_Right_Groups = 1\n"
                                      "Front_Right_Groups = 4\n");
    // With only the right-side groups, animation 0 holds front and rear steering, and each wheel
    // animation holds one spin.
    ASSERT_EQ(v.animations.size(), 3u);
    EXPECT_EQ(v.animations[0].components.size(), 2u); // two steering components
    EXPECT_EQ(v.animations[1].components.size(), 1u); // rear spin
    EXPECT_EQ(v.animations[2].components.size(), 1u); // front spin
}

// --- Steering wheel ----------------------------------------------------------------

TEST_F(RoverkinConfig, SteeringWheelIsLoggedOnlyWhenConfigured) {
    vehicle("Wheel", std::string(kWheels) + "Steering_Wheel_Groups = 5\n");
    const std::vector<std::string> log = vesselLog("Wheel");
    // Without Steering_Wheel_Axis the logged axis is (0, 0, -1). Axes print three decimals and
    // positions print six.
    const std::vector<std::string> expected = {
        "Wheel: Steering Wheel Groups:", "n.0 = 5",
        "Wheel: Steering Wheel Position-> x:-0.250000 y:1.000000 z:0.500000",
        "Wheel: Steering Wheel Axis-> x:0.000 y:0.000 z:-1.000"};
    auto at = std::find(log.begin(), log.end(), expected[0]);
    ASSERT_NE(at, log.end()) << joined(log);
    EXPECT_EQ(std::vector<std::string>(at, std::min(log.end(), at + 4)), expected) << joined(log);

    host::Vessel& none = vehicle("NoWheel", kWheels);
    EXPECT_EQ(countContaining("NoWheel", "Steering Wheel"), 0) << joined(vesselLog("NoWheel"));
    // Eight components: the four steer and spin pairs, none for a steering wheel.
    EXPECT_EQ(none.components.size(), 8u); // wheels only
}

// --- Lights, towing hook, remote keyboard ---------------------------------------

TEST_F(RoverkinConfig, FourSpotLightsAllOff) {
    // Only the front lights' position is given; the rear lights take the default position (0, 1,
    // -3).
    host::Vessel& v = vehicle("Lamps", "Mesh = Test/Car\nFront_Lights_pos = 0.5 0.75 2.25\n");
    ASSERT_EQ(v.lights.size(), 4u);
    // The front lights point forward, tilted up 10 degrees: direction (0, 0.174, 0.985).
    const double s10 = std::sin(10 * kDeg), c10 = std::cos(10 * kDeg);
    struct Row {
        VECTOR3 pos, dir;
        double range;   // m
        COLOUR4 colour; // diffuse = specular = ambient
    };
    // Each pair mirrors x; -0 compares equal to 0, so the second rear light matches exactly.
    const Row rows[] = {
        // pos                 dir            range colour
        {{0.5, 0.75, 2.25}, {0, s10, c10}, 200, {1, 1, 1, 0.2f}},
        {{-0.5, 0.75, 2.25}, {0, s10, c10}, 200, {1, 1, 1, 0.2f}},
        {{0, 1, -3}, {0, 0, -1}, 100, {1, 0, 0, 0.2f}}, // default rear position
        {{-0, 1, -3}, {0, 0, -1}, 100, {1, 0, 0, 0.2f}},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("light " + std::to_string(i));
        // Every light the module creates is read as a SpotLight.
        const SpotLight& l = static_cast<const SpotLight&>(*v.lights[i]);
        EXPECT_FALSE(l.IsActive());
        expectVector(l.GetPosition(), rows[i].pos.x, rows[i].pos.y, rows[i].pos.z, 0, "pos");
        expectVector(l.GetDirection(), rows[i].dir.x, rows[i].dir.y, rows[i].dir.z, kTol, "dir");
        EXPECT_DOUBLE_EQ(l.GetRange(), rows[i].range);
        // Umbra pi/4 (45 degrees), penumbra pi/3 (60 degrees).
        EXPECT_NEAR(l.GetUmbra(), kPi / 4, kTol);
        EXPECT_NEAR(l.GetPenumbra(), kPi / 3, kTol);
        double a0, a1, a2;
        l.GetAttenuation(a0, a1, a2);
        EXPECT_DOUBLE_EQ(a0, 0.0001);
        EXPECT_DOUBLE_EQ(a1, 0.0001);
        EXPECT_DOUBLE_EQ(a2, 0.0001);
        // Diffuse, specular and ambient colours are compared exactly, component by component.
        for (const COLOUR4& c : {l.GetDiffuseColour(), l.GetSpecularColour(), l.GetAmbientColour()}) {
            EXPECT_EQ(c.r, rows[i].colour.r);
            EXPECT_EQ(c.g, rows[i].colour.g);
            EXPECT_EQ(c.b, rows[i].colour.b);
            EXPECT_EQ(c.a, rows[i].colour.a);
        }
    }
}

TEST_F(RoverkinConfig, TowingHookIsAChildPointNamedTW) {
    host::Vessel& v =
        vehicle("Tug", "Mesh = Test/Car\nTowing_Attachment_Pos = 0 0.5 -2.25\nTow_Max_Angle = 120\n");
    ASSERT_EQ(v.attachments.size(), 1u);
    const host::Attachment& a = *v.attachments[0];
    // toParent false: the vessel offers this point to be attached to, rather than attaching itself
    // as a child.
    EXPECT_FALSE(a.toParent);
    expectVector(a.pos, 0, 0.5, -2.25, 0, "pos");
    expectVector(a.dir, 0, 0, -1, 0, "dir");
    expectVector(a.rot, 0, 1, 0, 0, "rot");
    EXPECT_EQ(a.id, "TW");
    EXPECT_FALSE(a.loose);
    EXPECT_EQ(countContaining("Tug", "Tug: Towing Attachment Position: 0.000 0.500 -2.250"), 1);
    EXPECT_EQ(countContaining("Tug", "Tug: Tow Max Angle:120.0"), 1);
}

TEST_F(RoverkinConfig, ListenFromIsLogged) {
    vehicle("Remote", "Mesh = Test/Car\nListen_From = Base Camp\n");
    EXPECT_EQ(countContaining("Remote", "Remote: Listening From: Base Camp"), 1) << joined(vesselLog("Remote"));
}

// --- Over-long values, empty groups, no mesh ------------------------------------

TEST_F(RoverkinConfig, OverlongStringsAreCutAndLogged) {
    // 600 characters, beyond the 255-character limit that the log lines below report.
    const std::string longName(600, 'M');
    std::string longList;
    for (int i = 0; i < 300; ++i)
        longList += "1 ";
    // "1 " repeated 300 times is 600 characters; dropping the last space leaves 599.
    longList.pop_back(); // 599 characters, the host trims the end anyway
    vehicle("Long", "Mesh = " + longName + "\nListen_From = " + std::string(600, 'L') +
                        "\nRear_Right_Groups = " + longList + "\n");

    EXPECT_EQ(countContaining("Long", "Long: Mesh longer than 255 characters, cut"), 1)
        << joined(vesselLog("Long"));
    EXPECT_EQ(countContaining("Long", "Long: Meshname:" + longName.substr(0, 255)), 1);
    // The absence of 256 consecutive characters proves the cut is exactly at 255.
    EXPECT_EQ(countContaining("Long", longName.substr(0, 256)), 0);
    const auto loads = calls("cvapiLoadMeshGlobal");
    ASSERT_FALSE(loads.empty());
    // The host records call arguments as a JSON-style array, so the mesh name appears quoted
    // inside brackets.
    EXPECT_EQ(loads.back().args, "[\"" + longName.substr(0, 255) + "\"]");

    EXPECT_EQ(countContaining("Long", "Long: Listen_From longer than 255 characters, cut"), 1);
    EXPECT_EQ(countContaining("Long", "Long: Listening From: " + std::string(255, 'L')), 1);
    EXPECT_EQ(countContaining("Long", std::string(256, 'L')), 0);

    // 511 characters of "1 1 ... 1": 256 entries.
    EXPECT_EQ(countContaining("Long", "Long: Rear_Right_Groups longer than 511 characters, cut"), 1);
    EXPECT_EQ(countContaining("Long", "Long: Rear Right Groups: 256"), 1);
    // 511 characters of alternating "1 " hold 256 ones and 255 spaces, so entries run from n.0 to
    // n.255.
    EXPECT_EQ(countContaining("Long", "n.255 = 1"), 1);
    EXPECT_EQ(countContaining("Long", "n.256 ="), 0);
}

TEST_F(RoverkinConfig, GroupsWithoutVerticesGiveOriginNotNaN) {
    // Group 8 has no vertices, group 99 does not exist; an empty
    // steering-wheel list and a middle axle without vertices likewise.
    host::Vessel& v = vehicle("Hollow", "Mesh = Test/Car\nFront_Right_Groups = 8\nRear_Right_Groups = 99\n"
                                        "Steering_Wheel_Groups =\nMiddle_Axles_N = 1\nMiddle_Groups_1 = 8\n");
    for (const std::string& line : vesselLog("Hollow")) {
        // printf writes NaN and infinity as "nan" and "inf", so these searches catch a division by
        // a zero vertex count.
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
    EXPECT_EQ(countContaining("Hollow", "Hollow: Front Right Axle Position-> x:0.000000 y:0.000000 z:0.000000"),
              1);
    EXPECT_EQ(countContaining("Hollow", "Hollow: Rear Axle Position-> x:0.000000 y:0.000000 z:0.000000"), 1);
    EXPECT_EQ(countContaining("Hollow", "Hollow: Steering Wheel Position-> x:0.000000 y:0.000000 z:0.000000"), 1);
    EXPECT_EQ(countContaining("Hollow", "Hollow: Front Wheels Diameter: 0.0000"), 1);
    EXPECT_EQ(countContaining("Hollow", "Hollow: Middle Diameter: 0.000"), 1);
    // Every rotation reference point, including those of the hollow groups, must be a finite
    // number.
    for (const auto& c : v.components) {
        const MGROUP_ROTATE& r = rotation(c.get());
        EXPECT_TRUE(std::isfinite(r.ref.x) && std::isfinite(r.ref.y) && std::isfinite(r.ref.z));
    }
}

TEST_F(RoverkinConfig, MissingMeshGivesWorkingVehicleWithoutMesh) {
    // No Mesh key, so every centroid and extent below is computed from no vertices.
    host::Vessel& v = vehicle("Ghost", "Empty_Mass = 800\nRear_Right_Groups = 1\nFront_Right_Groups = 4\n");
    EXPECT_EQ(countContaining("Ghost", "Ghost: No Mesh"), 1);
    SCOPED_TRACE(joined(vesselLog("Ghost")));
    EXPECT_EQ(countContaining("Ghost", "Meshname"), 0);
    EXPECT_TRUE(v.meshes.empty());
    // No mesh load is attempted at all.
    EXPECT_TRUE(calls("cvapiLoadMeshGlobal").empty());
    // Defaults from an empty mesh: every centroid and extent 0.
    EXPECT_EQ(countContaining("Ghost", "Ghost: Height From Ground = 0.000"), 1);
    EXPECT_EQ(countContaining("Ghost", "Ghost: Rear Wheels Diameter: 0.0000"), 1);
    EXPECT_DOUBLE_EQ(v.emptyMass, 800.0);
    // Lights, the towing attachment and the three animations are created exactly as with a mesh.
    EXPECT_EQ(v.lights.size(), 4u);
    EXPECT_EQ(v.attachments.size(), 1u);
    EXPECT_EQ(v.animations.size(), 3u);
    // Advances the simulation by 0.1; the test only requires that this completes.
    step(0.1); // runs frames without trouble
}

// --- One full configuration, every line -----------------------------------------

TEST_F(RoverkinConfig, FullConfigurationLogsExactly) {
    // Every key is set. Explicit values replace derived ones: Front_Right_Groups = 4 9 alone would
    // give x 0.954545, but Front_Axle_Pos makes the log show 0.8.
    vehicle("Full", "Mesh = Test/Car\n"
                    "Empty_Mass = 1400\n"
                    "Is_Motorcycle = FALSE\n"
                    "Cockpit_Pos = -0.4 1.1 0.3\n"
                    "Acceleration = 0.45\n"
                    "Brake = 0.8\n"
                    "Max_Speed = 160\n"
                    "Reverse_Max_Speed = 30\n"
                    "Always_Upright = TRUE\n"
                    "No_Steering_Animation = FALSE\n"
                    "Steering_Speed = 1.5\n"
                    "Max_Steering_Angle = 35\n"
                    "Full_Pedal_Time = 0.75\n"
                    "Rear_Right_Groups = 1\n"
                    "Rear_Left_Groups = 2\n"
                    "Front_Left_Groups = 3\n"
                    "Front_Right_Groups = 4 9\n"
                    "Rear_Axle_Pos = 0 0.1 -1.3\n"
                    "Front_Axle_Pos = 0.8 0.15 1.45\n"
                    "Steering_Axis = 0.7 0.2 1.45\n"
                    "Camber = 2.5\n"
                    "Front_Wheels_Diameter = 0.62\n"
                    "Rear_Wheels_Diameter = 0.66\n"
                    "Four_Wheels_Steering = TRUE\n"
                    "Rear_Steering_Axis = 0.7 0.1 -1.3\n"
                    "Middle_Axles_N = 1\n"
                    "Middle_Groups_1 = 6 7\n"
                    "Middle_Axle_Pos_1 = 0 0 -0.2\n"
                    "Middle_Wheels_Diameter = 0.7\n"
                    "Steering_Wheel_Groups = 5\n"
                    "Steering_Wheel_Pos = -0.3 0.95 0.45\n"
                    "Steering_Wheel_Axis = 0 -0.4 -0.9\n"
                    "Height_From_Ground = 0.33\n"
                    "Listen_From = Lander\n"
                    "Towing_Attachment_Pos = 0 0.3 -2.1\n"
                    "Tow_Max_Angle = 100\n"
                    "Front_Lights_pos = 0.6 0.6 2.05\n"
                    "Rear_Lights_pos = 0.6 0.7 -2.05\n");
    // Complete and ordered, as in OnlyMeshTakesEveryDefault, but now with the optional lines:
    // group entries, four-wheel steering, middle axle, steering wheel and Listening From.
    const std::vector<std::string> expected = {
        "Full: Meshname:Test/Car",
        "Full: Cockpit Position: -0.400 1.100 0.300",
        "Full: Acceleration:0.450 Gs Brake:0.800 Gs Maximum Speed:160.000 km/h Max Reverse Speed:30.000 km/h",
        "Full: Always Upright TRUE",
        "Full: No Steering Animation FALSE",
        "Full: Steering Speed Factor:1.500 Maximum Steering Angle:35.000",
        "Full: Full Pedal Time:0.750",
        "Full: Rear Right Groups: 1",
        "n.0 = 1",
        "Full: Rear Left Groups: 1",
        "n.0 = 2",
        "Full: Front Left Groups: 1",
        "n.0 = 3",
        "Full: Front Right Groups: 2",
        "n.0 = 4",
        "n.1 = 9",
        "Full: Rear Axle Position-> x:0.000000 y:0.100000 z:-1.300000",
        "Full: Front Right Axle Position-> x:0.800000 y:0.150000 z:1.450000",
        "Full: Steering Axis Position-> x:0.700000 y:0.200000 z:1.450000",
        "Full: Front Wheels Camber = 2.500",
        "Full: Front Wheels Diameter: 0.6200",
        "Full: Rear Wheels Diameter: 0.6600",
        "Full: Four Wheels Steering TRUE, Rear Steering Axis: 0.700 0.100 -1.300",
        "Full: Middle Axles Present, n: 1",
        "Axle:1 n.0 = 6",
        "Axle:1 n.1 = 7",
        "Full: Middle Diameter: 0.700",
        "Full: Steering Wheel Groups:",
        "n.0 = 5",
        "Full: Steering Wheel Position-> x:-0.300000 y:0.950000 z:0.450000",
        "Full: Steering Wheel Axis-> x:0.000 y:-0.400 z:-0.900",
        "Full: Height From Ground = 0.330",
        "Full: Listening From: Lander",
        "Full: Towing Attachment Position: 0.000 0.300 -2.100",
        "Full: Tow Max Angle:100.0",
    };
    EXPECT_EQ(vesselLog("Full"), expected) << joined(vesselLog("Full"));
}

// --- Module exports and object lifetime -----------------------------------------

TEST_F(RoverkinConfig, ExportsAndDrawingObjectsLiveWithTheVessel) {
    // The module's exported entry points are looked up through the host by module name.
    host::Module& m = sim().module("Roverkin");
    ASSERT_NE(m.ModuleDate, nullptr);
    EXPECT_STREQ(m.ModuleDate(), "Jun 26 2017");
    ASSERT_NE(m.GetModuleVersion, nullptr);
    EXPECT_EQ(m.GetModuleVersion(), 20160828);
    EXPECT_NE(m.InitModule, nullptr);
    EXPECT_NE(m.ExitModule, nullptr);

    host::Vessel& v = vehicle("Owner", kWheels);
    // Creating one vessel yields one pen and two brushes; destroying it must empty both lists, so
    // the drawing objects belong to the vessel.
    ASSERT_EQ(sim().pens.size(), 1u);
    EXPECT_EQ(sim().pens[0]->style, 1);
    EXPECT_EQ(sim().pens[0]->width, 1);
    EXPECT_EQ(sim().pens[0]->colour, 0xff0000u);
    ASSERT_EQ(sim().brushes.size(), 2u);
    EXPECT_EQ(sim().brushes[0]->colour, 0x800000u);
    EXPECT_EQ(sim().brushes[1]->colour, 0x660000aau);
    sim().destroyVessel(&v);
    EXPECT_TRUE(sim().pens.empty());
    EXPECT_TRUE(sim().brushes.empty());
}

TEST_F(RoverkinConfig, ScenarioLinesGoToTheHostParser) {
    // This vessel is created with no scenario lines, so later call filters on "Scn2" can pick out
    // the second vessel's calls alone.
    vehicle("Scn", "Mesh = Test/Car\n");
    writeConfig("RK_Scn2", "Roverkin", "Mesh = Test/Car\n");
    // Each scenario line should reach ParseScenarioLineEx once, in the given order, with its text
    // unchanged.
    create("Scn2", "RK_Scn2", {"POS 10 20", "HEADING 90"});
    const auto parsed = calls("ParseScenarioLineEx", "Scn2");
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].args, "[\"POS 10 20\"]");
    EXPECT_EQ(parsed[1].args, "[\"HEADING 90\"]");
    // Saving the scenario must include the vessel, and the default state must be saved exactly
    // once.
    EXPECT_NE(sim().save().find("Scn2"), std::string::npos);
    EXPECT_EQ(calls("SaveDefaultState", "Scn2").size(), 1u);
}

} // namespace

// --- The shipped examples -----------------------------------------------------

class RoverkinExamples : public RoverkinConfig {
protected:
    // Copies examples/<relativePath> into this test's installation tree.
    void install(const std::string& relativePath) {
        // Copies one file from the source tree into the fixture's installation tree under the same
        // relative path.
        writeFile(relativePath, sourceFileText("examples/" + relativePath));
    }
};

TEST_F(RoverkinExamples, ShippedVehiclesDeriveTheirGeometryFromTheirMeshes) {
    struct Row {
        const char* className;          // example class (Config/<className>.cfg)
        const char* mesh;               // its mesh (Meshes/Roverkin/<mesh>.obj)
        std::vector<std::string> lines; // log lines expected, after "<vessel>: "
        // The counts the host must end up with for that vessel.
        size_t animations, components;  // host animations and components made
    };
    const Row rows[] = {
        {"RoverkinCar",
         "Car",
         {"Front Right Axle Position-> x:0.750000 y:0.000000 z:1.350000",
          "Rear Axle Position-> x:0.000000 y:0.000000 z:-1.350000", "Front Wheels Diameter: 0.6600",
          "Rear Wheels Diameter: 0.6600", "Height From Ground = 0.330", "Steering Wheel Groups:"},
         3,
         9},
        {"RoverkinTruck",
         "Truck",
         {"Front Right Axle Position-> x:1.000000 y:0.000000 z:3.000000",
          "Rear Axle Position-> x:0.000000 y:0.000000 z:-2.000000", "Front Wheels Diameter: 1.0000",
          "Rear Wheels Diameter: 1.0000", "Middle Axles Present, n: 1", "Middle Diameter: 1.000",
          "Height From Ground = 0.500"},
         4,
         10}, // steering wheel, 8 wheel components, one middle axle
        {"RoverkinBike",
         "Bike",
         {"Front Right Axle Position-> x:0.000000 y:0.000000 z:0.750000",
          "Rear Axle Position-> x:0.000000 y:0.000000 z:-0.700000", "Front Wheels Diameter: 0.6400",
          "Rear Wheels Diameter: 0.6400", "Height From Ground = 0.320"},
         3,
         4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        // Both the class configuration and its mesh are copied before the vessel is created.
        install(std::string("Config/") + row.className + ".cfg");
        install(std::string("Meshes/Roverkin/") + row.mesh + ".obj");
        // Vessel names MyCar, MyTruck and MyBike keep each row's log lines separate.
        const std::string name = std::string("My") + row.mesh;
        host::Vessel& v = create(name, row.className);
        ASSERT_EQ(v.meshes.size(), 1u);
        EXPECT_NE(v.meshes[0].mesh, nullptr) << "mesh did not load";
        for (const std::string& line : row.lines)
            EXPECT_EQ(countContaining(name, name + ": " + line), 1) << "missing: " << line << "\n"
                                                                    << joined(vesselLog(name));
        EXPECT_EQ(v.animations.size(), row.animations);
        EXPECT_EQ(v.components.size(), row.components);
    }
}
