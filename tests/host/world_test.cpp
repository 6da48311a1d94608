// The host's world geometry: orientation convention, global frame, terrain.
#include <cmath>
#include <cstdio>

#include "corvane.h"
#include "host/frames.h"
#include "host/surface_state.h"
#include "host_fixture.h"

namespace {

double dot(const VECTOR3& a, const VECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

class WorldTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeConfig("Crate", "");
    }
    // A vessel axis (vessel frame) as a direction in the body frame.
    VECTOR3 axis(const host::Vessel& v, VECTOR3 local) {
        return host::apply(host::attitudeMatrix(v.status.arot), local);
    }
};

TEST_F(WorldTest, LevelVesselsFaceTheirHeading) {
    // Directions at the surface point, body frame, for (lng, lat) in degrees.
    struct Case {
        double lng, lat, heading; // degrees
    };
    const Case cases[] = {
        // lng   lat   heading
        {0, 0, 0}, {-80.6, 28.6, 0}, {-80.6, 28.6, 90}, {120, -45, 200}, {10, 60, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lng << " " << c.lat << " heading " << c.heading);
        host::Vessel& v = create("V", "Crate",
                                 {"POS " + std::to_string(c.lng) + " " + std::to_string(c.lat),
                                  "HEADING " + std::to_string(c.heading)});
        double lng = v.status.surf_lng, lat = v.status.surf_lat, h = c.heading * M_PI / 180;
        VECTOR3 up = host::surfaceDirection(lng, lat);
        VECTOR3 north{-std::sin(lat) * std::cos(lng), std::cos(lat), -std::sin(lat) * std::sin(lng)};
        VECTOR3 east{-std::sin(lng), 0, std::cos(lng)};
        VECTOR3 forward = axis(v, {0, 0, 1}), vup = axis(v, {0, 1, 0}), right = axis(v, {1, 0, 0});
        const double tol = 1e-12;
        EXPECT_NEAR(dot(vup, up), 1.0, tol) << "up is along the radius";
        EXPECT_NEAR(dot(forward, north), std::cos(h), tol);
        EXPECT_NEAR(dot(forward, east), std::sin(h), tol);
        EXPECT_NEAR(dot(right, north), -std::sin(h), tol) << "x is to the right";
        endSimulation();
    }
}

TEST_F(WorldTest, StatusWrittenByAVesselReadsBackUnchanged) {
    host::Vessel& v = create("V", "Crate", {"POS 12 34"});
    VESSELSTATUS2 s{};
    s.version = 2;
    v.object->GetStatusEx(&s);
    s.surf_lng = 0.3;
    s.surf_lat = -0.7;
    s.surf_hdg = 5.5;
    s.surf_hgt = 1.25;
    s.arot = VECTOR3{0.1, -0.2, 0.3};
    v.object->DefSetStateEx(&s);
    VESSELSTATUS2 back{};
    back.version = 2;
    v.object->GetStatusEx(&back);
    EXPECT_EQ(back.surf_lng, 0.3);
    EXPECT_EQ(back.surf_lat, -0.7);
    EXPECT_EQ(back.surf_hdg, 5.5);
    EXPECT_EQ(back.surf_hgt, 1.25);
    EXPECT_EQ(back.arot.x, 0.1);
    EXPECT_EQ(back.arot.y, -0.2);
    EXPECT_EQ(back.arot.z, 0.3);
    // ... and the angles are one rotation that reads back the same.
    VECTOR3 again = host::attitudeAngles(host::attitudeMatrix(back.arot));
    EXPECT_NEAR(again.x, 0.1, 1e-15);
    EXPECT_NEAR(again.y, -0.2, 1e-15);
    EXPECT_NEAR(again.z, 0.3, 1e-15);

    s.surf_lat = std::nan("");
    v.object->DefSetStateEx(&s);
    v.object->GetStatusEx(&back);
    EXPECT_EQ(back.surf_lat, -0.7) << "a record with NaN is refused";
}

TEST_F(WorldTest, RelativePositionsAndTheLocalFrame) {
    // B stands 100 m north of A on flat ground, both heading north.
    double dlat = 100.0 / 6371000.0 * 180 / M_PI;
    host::Vessel& a = create("A", "Crate", {"POS 30 10"});
    char pos[64];
    std::snprintf(pos, sizeof pos, "POS 30 %.15f", 10 + dlat);
    host::Vessel& b = create("B", "Crate", {pos});
    VECTOR3 ab;
    cvapiGetRelativePos(&a, &b, ab);
    EXPECT_NEAR(host::length(ab), 100.0, 1e-3);
    VECTOR3 pa, pb, local;
    a.object->GetGlobalPos(pa);
    b.object->GetGlobalPos(pb);
    a.object->Global2Local(pb, local);
    EXPECT_NEAR(local.z, 100.0, 1e-3) << "B is ahead of A";
    EXPECT_NEAR(local.x, 0.0, 1e-3);
    EXPECT_NEAR(local.y, -100.0 * 100.0 / (2 * 6371000.0), 1e-3) << "slightly below: the ground curves";
    VECTOR3 ba;
    b.object->GetRelativePos(&a, ba);
    EXPECT_NEAR(ba.x, ab.x, 1e-9);
    EXPECT_NEAR(ba.y, ab.y, 1e-9);
}

TEST_F(WorldTest, TheSunRisesAndSetsWithTheBodysTurn) {
    options.dt = 600;
    sim().world.body.localTime = 6; // sunrise at longitude 0
    host::Vessel& v = create("V", "Crate", {"POS 0 0"});
    auto sunHeight = [&]() {
        VECTOR3 local;
        v.object->Global2Local(VECTOR3{0, 0, 0}, local); // the sun is the global origin
        return local.y / host::length(local);
    };
    // The sun is not infinitely far: seen from the surface its direction
    // differs from the one seen from the centre by up to radius / distance.
    const double parallax = 1e-4;
    EXPECT_NEAR(sunHeight(), 0.0, parallax) << "on the horizon at 6 h";
    step(6 * 3600.0);
    EXPECT_NEAR(sunHeight(), 1.0, parallax) << "overhead at noon on the equator";
    step(12 * 3600.0);
    EXPECT_NEAR(sunHeight(), -1.0, parallax) << "underfoot at midnight";
}

TEST_F(WorldTest, TerrainModels) {
    host::Terrain slope;
    slope.kind = host::Terrain::Slope;
    slope.grade = 0.1;
    slope.direction = 90;                  // degrees: rising to the east
    const double r = 6371000, m = 1.0 / r; // one metre, in radians at the equator
    struct Case {
        double east, north; // m from the origin
        double height;      // m
    };
    const Case cases[] = {
        // east north height
        {0, 0, 0},
        {100, 0, 10},
        {-50, 0, -5},
        {0, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(slope.elevation(c.east * m, c.north * m, r), c.height, 1e-9) << c.east << " " << c.north;

    host::Terrain hills;
    hills.kind = host::Terrain::Hills;
    hills.amplitude = 4;
    hills.wavelength = 200;
    double lowest = 1e9, highest = -1e9;
    for (int i = 0; i < 400; ++i)
        for (int j = 0; j < 400; ++j) {
            double h = hills.elevation(i * 2.5 * m, j * 2.5 * m, r);
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
        }
    EXPECT_LE(highest, 4.0);
    EXPECT_GE(lowest, -4.0);
    EXPECT_GT(highest - lowest, 4.0) << "real hills, not a plain";
}

TEST_F(WorldTest, TerrainAndTimeOfDaySurviveSaveAndReload) {
    writeFile("Scenarios/t.scn",
              "TERRAIN hills 3 150 -80.6 28.6\nLOCALTIME 18.5\nVESSEL A Crate\n  POS -80.6 28.6\nEND\n");
    sim().load(host::Scenario::load(root() + "/Scenarios/t.scn"));
    double before = cvapiSurfaceElevation(sim().find("A")->status.rbody, 0.1, 0.2);
    std::string saved = sim().save();
    EXPECT_NE(saved.find("TERRAIN hills 3 150 -80.6 28.6\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("LOCALTIME 18.5\n"), std::string::npos) << saved;
    endSimulation();
    writeFile("Scenarios/again.scn", saved);
    sim().load(host::Scenario::load(root() + "/Scenarios/again.scn"));
    EXPECT_NEAR(cvapiSurfaceElevation(sim().find("A")->status.rbody, 0.1, 0.2), before, 1e-9);
}

} // namespace

namespace {

TEST(AnimationComponents, TurnByTheirShareOfTheAngleRelativeToTheInitialState) {
    UINT group = 0;
    MGROUP_ROTATE turn(0, &group, 1, _V(0, 0, 0), _V(0, 1, 0), 1.0f); // 1 rad over the range
    MGROUP_TRANSLATE shift(0, &group, 1, _V(1, 0, 0));
    struct Case {
        double state0, state1, state, initial; // component range, animation state and initial state
        double angle;                          // rad
    };
    const Case cases[] = {
        // state0 state1 state initial  angle
        {0, 1, 0.25, 0, 0.25},      {0, 1, 1.5, 0, 1.0},     // beyond the range: held at its end
        {0, 1, -1, 0, 0.0},                                  // before it: held at its start
        {-0.5, 0.5, 0, 0, 0.0},                              // a steering range: the mesh shows the middle
        {-0.5, 0.5, 0.5, 0, 0.5},                            // full lock one way ...
        {-0.5, 0.5, -0.5, 0, -0.5}, {0.5, 0.5, 0.6, 0, 1.0}, // an empty range jumps at its state
        {1, 0, 0.25, 0, -0.25},                              // a range running backwards
    };
    for (const Case& c : cases) {
        host::AnimationComponent rotating{0, c.state0, c.state1, &turn, nullptr};
        EXPECT_NEAR(host::componentAngle(rotating, c.state, c.initial), c.angle, 1e-12)
            << "range " << c.state0 << ".." << c.state1 << " at " << c.state;
        host::AnimationComponent moving{0, c.state0, c.state1, &shift, nullptr};
        EXPECT_EQ(host::componentAngle(moving, c.state, c.initial), 0.0) << "a translation turns nothing";
    }
}

} // namespace

namespace {

// The one way the host sets a vessel's state: a record with a number that
// is not finite is refused whole; any other is brought onto the body, and
// stands level there when asked to. (Pole crossings and whole turns are
// checked through DefSetStateEx in tests/robustness/.)
TEST(SurfaceState, ARecordIsSettledOnTheBodyOrRefusedWhole) {
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        const char* name;
        double lng, lat, hdg, hgt, arotX; // rad, rad, rad, m, rad
        host::Attitude attitude;
        bool taken;
    };
    const Case cases[] = {
        // name                             lng   lat   hdg   hgt   arot.x  attitude                taken
        {"in range", 0.5, -0.25, 6.0, 2.0, 0.1, host::Attitude::AsGiven, true},
        {"latitude not a number", 0.5, nan, 6.0, 2.0, 0.1, host::Attitude::AsGiven, false},
        {"infinite height", 0.5, -0.25, 6.0, inf, 0.1, host::Attitude::AsGiven, false},
        {"infinite heading", 0.5, -0.25, -inf, 2.0, 0.1, host::Attitude::Level, false},
        {"orientation not a number", 0.5, -0.25, 6.0, 2.0, nan, host::Attitude::AsGiven, false},
        {"... replaced by a level one", 0.5, -0.25, 6.0, 2.0, nan, host::Attitude::Level, true},
        {"past the pole, level", 0.5, 2.0, 1.0, 2.0, 0.0, host::Attitude::Level, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VESSELSTATUS2 kept{};
        kept.surf_lng = 0.125;
        VESSELSTATUS2 next{};
        next.surf_lng = c.lng, next.surf_lat = c.lat, next.surf_hdg = c.hdg, next.surf_hgt = c.hgt;
        next.arot = VECTOR3{c.arotX, 0.0, 0.0};
        EXPECT_EQ(host::settleState(kept, next, c.attitude), c.taken);
        if (!c.taken) {
            EXPECT_EQ(kept.surf_lng, 0.125) << "the state as it was";
            continue;
        }
        EXPECT_TRUE(host::isFiniteState(kept));
        EXPECT_LE(std::fabs(kept.surf_lat), M_PI / 2) << kept.surf_lat;
        EXPECT_EQ(kept.surf_hgt, c.hgt);
        if (c.attitude == host::Attitude::Level) {
            VECTOR3 level = host::levelAttitude(kept.surf_lng, kept.surf_lat, kept.surf_hdg);
            EXPECT_EQ(kept.arot.x, level.x);
            EXPECT_EQ(kept.arot.y, level.y);
            EXPECT_EQ(kept.arot.z, level.z);
        } else {
            EXPECT_EQ(kept.surf_lat, c.lat) << "in range: kept exactly";
            EXPECT_EQ(kept.arot.x, c.arotX);
        }
    }
}

} // namespace
