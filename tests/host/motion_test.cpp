// What the host keeps of the vessels' motion: the clock, the ground speed
// and distance, and positions saved as they were read.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "host/journal.h"
#include "host/world.h"
#include "host_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadius = 6371000.0; // m, the bodies of these tests

TEST(GroundDistance, FollowsTheSurfaceAndItsRiseButNotTheHeight) {
    host::Body slope;
    slope.radius = kRadius;
    slope.terrain.kind = host::Terrain::Slope;
    slope.terrain.grade = 0.1;   // 10 cm up for every metre north
    slope.terrain.direction = 0; // uphill to the north
    host::Body flat;
    flat.radius = kRadius;
    const double metre = 1.0 / kRadius; // rad of latitude per metre at the ground
    struct Case {
        const char* what;
        const host::Body* body;
        double lng0, lat0, lng1, lat1; // rad
        double expected, tolerance;    // m
    };
    const double lat60 = 60 * kPi / 180;
    const Case cases[] = {
        // what                        body    from            to                          expected   tolerance
        {"1 degree north", &flat, 0, 0, 0, kPi / 180, kRadius * kPi / 180, 1e-6},
        {"a millimetre north", &flat, 0, 0.5, 0, 0.5 + 1e-3 * metre, 1e-3, 1e-9},
        {"1 m east at 60 degrees", &flat, 0, lat60, 2 * metre, lat60, 1.0, 1e-6},
        {"10 m up the slope", &slope, 0, 0, 0, 10 * metre, std::hypot(10.0, 1.0), 1e-5},
        {"10 m along it", &slope, 0, 0, 10 * metre, 0, 10.0, 1e-5},
        {"standing", &slope, 0.1, 0.2, 0.1, 0.2, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double d = c.body->surfaceDistance(c.lng0, c.lat0, c.lng1, c.lat1);
        EXPECT_NEAR(d, c.expected, c.tolerance) << c.what;
    }
}

// The distance as the haversine with the library's sine and arc sine: the
// host takes the series of both for the small angles of a frame's step.
double libraryDistance(const host::Body& body, double lng0, double lat0, double lng1, double lat1) {
    double a = std::sin((lat1 - lat0) / 2), b = std::sin((lng1 - lng0) / 2);
    double h = a * a + std::cos(lat0) * std::cos(lat1) * b * b;
    double angle = 2 * std::asin(std::sqrt(std::min(1.0, h)));
    double ground0 = body.elevation(lng0, lat0), ground1 = body.elevation(lng1, lat1);
    return std::hypot(angle * (body.radius + 0.5 * (ground0 + ground1)), ground1 - ground0);
}

TEST(GroundDistance, AgreesWithTheLibraryHaversineToOnePartIn1e12) {
    host::Body hills;
    hills.radius = kRadius;
    hills.terrain.kind = host::Terrain::Hills;
    hills.terrain.amplitude = 40;
    hills.terrain.wavelength = 900;
    host::Body flat;
    flat.radius = kRadius;
    // Steps from far below a frame's to far above the series' limit (1e-4
    // rad of half the angle), in eight directions, at five latitudes.
    const double steps[] = {1e-15, 3e-12, 1e-9, 7e-8, 1e-6, 4e-5, 1.9e-4, 2.1e-4, 3e-3, 0.2, 1.5};
    const double lats[] = {0.0, 0.5, -1.2, 1.5707, 1e-7};
    for (const host::Body* body : {&flat, &hills})
        for (double lat : lats)
            for (double step : steps)
                for (int k = 0; k < 8; ++k) {
                    const double lng = -1.4;
                    const double dlng = step * std::cos(k * kPi / 4), dlat = step * std::sin(k * kPi / 4);
                    const double got = body->surfaceDistance(lng, lat, lng + dlng, lat + dlat);
                    const double want = libraryDistance(*body, lng, lat, lng + dlng, lat + dlat);
                    ASSERT_NEAR(got, want, 1e-12 * std::fabs(want))
                        << "step " << step << " direction " << k << " at latitude " << lat << ": " << got
                        << " against " << want;
                }
}

class MotionTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeConfig("Crate", "");
        writeConfig("Rocket", "", "HostClass = LaunchVehicle\nAcceleration = 10\n");
    }
};

TEST_F(MotionTest, TheClockCountsWholeFrames) {
    create("A", "Crate");
    // 3495 frames of 0.02 s: summing the step drifts to 69.90000000000323.
    for (int n = 1; n <= 3495; ++n) {
        sim().frame();
        ASSERT_EQ(sim().time(), n * 0.02) << "frame " << n;
    }
    EXPECT_EQ(host::jsonNumber(sim().time()), "69.9");
}

TEST_F(MotionTest, SpeedAlongTheGroundAndRelativeToIt) {
    host::Vessel& crate = create("A", "Crate", {"POS -80.6 28.6"});
    host::Vessel& rocket = create("R", "Rocket", {"POS -80.6 28.61", "IGNITION 0"});
    // A height first written before the first frame (as a module's first
    // step does) is no motion.
    crate.status.surf_hgt = 13.6;
    sim().frame();
    EXPECT_EQ(crate.surfaceSpeed, 0.0);
    EXPECT_EQ(crate.groundSpeed, 0.0);
    // Then 0.5 m north in each frame of 0.02 s: 25 m/s, along the ground
    // and relative to it; while it also rises 0.1 m a frame, 25.5 m/s
    // relative to the ground, still 25 along it.
    struct Leg {
        double north, up;                 // m per frame
        double surfaceSpeed, groundSpeed; // m/s
    };
    const Leg legs[] = {
        // north up   along  relative to the ground
        {0.5, 0.0, 25.0, 25.0},
        {0.5, 0.1, 25.0, std::hypot(25.0, 5.0)},
    };
    for (const Leg& leg : legs)
        for (int i = 0; i < 25; ++i) {
            crate.status.surf_lat += leg.north / kRadius;
            crate.status.surf_hgt += leg.up;
            sim().frame();
            ASSERT_NEAR(crate.surfaceSpeed, leg.surfaceSpeed, 1e-6) << "frame " << i << " up " << leg.up;
            ASSERT_NEAR(crate.groundSpeed, leg.groundSpeed, 1e-6) << "frame " << i << " up " << leg.up;
        }
    EXPECT_NEAR(crate.distance, 25.0, 1e-6) << "along the ground";
    // The launch vehicle has climbed straight up: no speed along the
    // ground, its climb relative to it.
    EXPECT_GT(rocket.status.surf_hgt, 5.0);
    EXPECT_EQ(rocket.surfaceSpeed, 0.0);
    EXPECT_EQ(rocket.distance, 0.0);
    EXPECT_GT(rocket.groundSpeed, 5.0);
}

TEST_F(MotionTest, AVesselThatNeverMovedIsSavedWhereItWasRead) {
    // Degrees to radians and back give 28.608300000000003 for 28.6083.
    struct Case {
        const char* pos;
        const char* heading;
        const char* arot;
    };
    const Case cases[] = {
        // POS                     HEADING        AROT
        {"-80.604 28.6083", "300", "10.1 20.2 30.3"},
        {"12.345678901 -45.000001", "359.99", "-1.7 0.3 179.9"},
        {"-80.60395 28.60835", "0.1", "0 90 -0.7"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        std::string name = "V" + std::to_string(i);
        create(name, "Crate",
               {std::string("POS ") + c.pos, std::string("HEADING ") + c.heading, std::string("AROT ") + c.arot});
    }
    sim().run(1.0);
    std::istringstream saved(sim().save());
    std::vector<std::string> lines;
    for (std::string line; std::getline(saved, line);)
        lines.push_back(line);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        auto at = std::find(lines.begin(), lines.end(), "VESSEL V" + std::to_string(i) + " Crate");
        ASSERT_LT(at + 4, lines.end()) << "V" << i;
        EXPECT_EQ(at[1], std::string("  POS ") + c.pos);
        EXPECT_EQ(at[2], std::string("  HEADING ") + c.heading);
        EXPECT_EQ(at[4], std::string("  AROT ") + c.arot);
    }
}

} // namespace
