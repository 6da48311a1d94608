// What the host keeps from one query or frame to the next (a vessel's own
// frame transforms, the body's turn, the last lookups, a standing vessel's
// motion) gives exactly what working it out afresh gives, to the bit, also
// after the state it stands for has changed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "corvane.h"
#include "host/frames.h"
#include "host/world.h"
#include "host_fixture.h"

namespace {

std::uint64_t bitsOf(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// "x (hex)" of a double, to show a difference in the last bit.
std::string shown(double x) {
    std::ostringstream out;
    out << x << " (" << std::hexfloat << x << ")";
    return out.str();
}

void expectSameBits(double got, double want, const std::string& what) {
    EXPECT_EQ(bitsOf(got), bitsOf(want)) << what << ": " << shown(got) << " against " << shown(want);
}

void expectSameBits(const VECTOR3& got, const VECTOR3& want, const std::string& what) {
    expectSameBits(got.x, want.x, what + " x");
    expectSameBits(got.y, want.y, what + " y");
    expectSameBits(got.z, want.z, what + " z");
}

// --- The computation afresh, as frames.h and docs/host.md define it --------

// The body's turn at time t (s): Ry(-theta), theta the body's longitude
// of noon plus its turn since.
host::Mat3 turnAt(const host::Body& b, double t) {
    const double theta0 = M_PI + (b.localTime - 12.0) * M_PI / 12.0;
    const double theta = theta0 + 2 * M_PI * t / b.rotationPeriod;
    return host::rotY(-theta);
}

// A status record's position in the body frame, m.
VECTOR3 bodyPositionOf(const host::Body& b, const VESSELSTATUS2& s) {
    const double lng = s.surf_lng, lat = s.surf_lat;
    const VECTOR3 up{std::cos(lat) * std::cos(lng), std::sin(lat), std::cos(lat) * std::sin(lng)};
    return host::scale(up, b.radius + b.elevation(lng, lat) + s.surf_hgt);
}

// ... in the global frame at time t, m.
VECTOR3 globalPositionOf(const host::Body& b, const VESSELSTATUS2& s, double t) {
    return host::add(VECTOR3{host::bodyDistance, 0, 0}, host::apply(turnAt(b, t), bodyPositionOf(b, s)));
}

// Vessel-to-global rotation of a status record at time t.
host::Mat3 globalOrientationOf(const host::Body& b, const VESSELSTATUS2& s, double t) {
    const VECTOR3& a = s.arot;
    const host::Mat3 attitude = host::mul(host::mul(host::rotX(-a.x), host::rotY(-a.y)), host::rotZ(-a.z));
    return host::mul(turnAt(b, t), attitude);
}

// --- One-entry memos ---------------------------------------------------------

TEST(LastMemo, AnswersForExactlyTheBitsItWasAskedFor) {
    host::LastMemo<2, double> memo;
    int computed = 0;
    auto f = [](double a, double b) { return std::copysign(1.0, a) + b; };
    struct Step {
        const char* what;
        double a, b;
        int computedSoFar;
    };
    const double nan = std::nan("");
    const Step steps[] = {
        // what                     a     b    computed so far
        {"first call", 0.0, 2.0, 1},
        {"same arguments", 0.0, 2.0, 1},
        {"-0 is not +0", -0.0, 2.0, 2},
        {"back to +0", 0.0, 2.0, 3},
        {"second argument", 0.0, 2.5, 4},
        {"not a number", nan, 2.5, 5},
        {"the same not-a-number", nan, 2.5, 5},
    };
    for (const Step& s : steps) {
        const double got = memo.get(host::MemoKey<2>({s.a, s.b}), [&] {
            ++computed;
            return f(s.a, s.b);
        });
        expectSameBits(got, f(s.a, s.b), s.what);
        EXPECT_EQ(computed, s.computedSoFar) << s.what;
    }
}

TEST(BodyTurn, IsTheTurnAtThatTimeForEveryBodyAskedInTurn) {
    host::Body a, b;
    b.localTime = 6.5;
    b.rotationPeriod = 3600;
    // Asked alternately and again, at times of a run and for bodies that
    // differ only in their turn.
    const double times[] = {0.0, 0.02, 0.02, 1e5, 0.04, 0.04};
    for (double t : times)
        for (const host::Body* body : {&a, &b, &a}) {
            const host::Mat3 got = body->rotation(t), want = turnAt(*body, t);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    expectSameBits(got.m[i][j], want.m[i][j],
                                   "t " + std::to_string(t) + " local time " + std::to_string(body->localTime) +
                                       " [" + std::to_string(i) + "][" + std::to_string(j) + "]");
        }
}

// --- The position queries ----------------------------------------------------

class MemoTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeConfig("Crate", "");
    }

    // Moves a vessel through its own DefSetStateEx, as a module does.
    static void setState(host::Vessel& v, const std::function<void(VESSELSTATUS2&)>& change) {
        VESSELSTATUS2 s{};
        s.version = 2;
        v.object->GetStatusEx(&s);
        change(s);
        v.object->DefSetStateEx(&s);
    }

    // Every position query of both vessels against the computation afresh,
    // twice over (the second time from what was kept).
    void expectQueriesAfresh(host::Vessel& a, host::Vessel& b, const std::string& when) {
        const host::Body& body = sim().body();
        const double t = sim().time();
        for (int round = 0; round < 2; ++round)
            for (host::Vessel* v : {&a, &b}) {
                host::Vessel& other = v == &a ? b : a;
                const std::string what = when + ", " + v->name + (round ? ", asked again" : "");
                const host::Mat3 turn = turnAt(body, t);
                const VECTOR3 here = bodyPositionOf(body, v->status), there = bodyPositionOf(body, other.status);

                VECTOR3 global;
                v->object->GetGlobalPos(global);
                expectSameBits(global, globalPositionOf(body, v->status, t), what + ": GetGlobalPos");

                VECTOR3 relative;
                v->object->GetRelativePos(&other, relative);
                expectSameBits(relative, host::apply(turn, host::sub(here, there)), what + ": GetRelativePos");

                cvapiGetRelativePos(&other, v, relative);
                expectSameBits(relative, host::apply(turn, host::sub(here, there)),
                               what + ": cvapiGetRelativePos");

                // A point 100 m above the other vessel, in this one's frame.
                const VECTOR3 point = host::add(globalPositionOf(body, other.status, t), VECTOR3{0, 100, 0});
                VECTOR3 local;
                v->object->Global2Local(point, local);
                const host::Mat3 toGlobal = globalOrientationOf(body, v->status, t);
                expectSameBits(
                    local,
                    host::apply(host::transpose(toGlobal), host::sub(point, globalPositionOf(body, v->status, t))),
                    what + ": Global2Local");
            }
    }
};

TEST_F(MemoTest, PositionQueriesFollowEveryChangeOfTheStateTheBodyAndTheTime) {
    host::Vessel& a = create("A", "Crate", {"POS -80.6041 28.6083", "HEADING 30"});
    host::Vessel& b = create("B", "Crate", {"POS -80.6 28.61", "HEADING 200", "ALT 4"});
    const double metre = 1.0 / sim().body().radius; // rad of latitude
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"as created", [] {}},
        {"a frame later", [&] { sim().frame(); }},
        {"A moved 1 m north by DefSetStateEx",
         [&] { setState(a, [&](VESSELSTATUS2& s) { s.surf_lat += metre; }); }},
        {"A turned by DefSetStateEx", [&] { setState(a, [](VESSELSTATUS2& s) { s.arot.y += 0.25; }); }},
        {"B's height written into its state", [&] { b.status.surf_hgt += 1.5; }},
        {"B's longitude written as -0", [&] { b.status.surf_lng = -0.0; }},
        {"... and as +0", [&] { b.status.surf_lng = 0.0; }},
        {"B's orientation written", [&] { b.status.arot.x = -0.125; }},
        {"100 frames later", [&] { frames(100); }},
        {"a larger body", [&] { sim().world.body.radius = 7e6; }},
        {"hills",
         [&] {
             sim().world.body.terrain.kind = host::Terrain::Hills;
             sim().world.body.terrain.amplitude = 40;
             sim().world.body.terrain.wavelength = 900;
         }},
        {"another local time", [&] { sim().world.body.localTime = 3; }},
        {"another day's length", [&] { sim().world.body.rotationPeriod = 1000; }},
        {"both moved back where they were",
         [&] {
             setState(a, [&](VESSELSTATUS2& s) { s.surf_lat -= metre; });
             b.status.surf_lng = -80.6 * M_PI / 180;
         }},
        {"a frame later again", [&] { sim().frame(); }},
    };
    for (const Change& c : changes) {
        c.apply();
        expectQueriesAfresh(a, b, c.what);
    }
}

// --- The motion of a frame -----------------------------------------------------

// What a frame starts from: where the last one ended, the distance so far
// and the state the vessel has now.
struct FrameStart {
    double lastLng, lastLat, lastHeight; // rad, rad, m
    bool heightKnown;
    double distance; // m
    VESSELSTATUS2 s;
};

FrameStart frameStart(const host::Vessel& v) {
    return {v.lastLng, v.lastLat, v.lastHeight, v.heightKnown, v.distance, v.status};
}

// The motion the host measures over a frame (docs/host.md), worked out
// afresh: speeds (m/s) along the ground and relative to it, and the
// distance (m) after the frame.
struct Motion {
    double surfaceSpeed, groundSpeed, distance;
};

Motion motionAfresh(const host::Body& body, const FrameStart& f, double dt) {
    const VESSELSTATUS2& s = f.s;
    const double along = body.surfaceDistance(f.lastLng, f.lastLat, s.surf_lng, s.surf_lat);
    const double rise = body.elevation(s.surf_lng, s.surf_lat) - body.elevation(f.lastLng, f.lastLat);
    const double climb = f.heightKnown ? s.surf_hgt - f.lastHeight : 0.0;
    const double moved = std::sqrt(std::max(0.0, along * along - rise * rise) + (rise + climb) * (rise + climb));
    return {along / dt, moved / dt, f.distance + along};
}

TEST_F(MemoTest, AStandingVesselsMotionIsTheMotionWorkedOutAfresh) {
    // The ground is that of the scenario, set before the vessel is made.
    host::Terrain slope;
    slope.kind = host::Terrain::Slope;
    slope.grade = 0.1;
    for (const host::Terrain& ground : {host::Terrain{}, slope}) {
        sim().world.body.terrain = ground;
        host::Vessel& v = create("V", "Crate", {"POS 10 45"});
        const double metre = 1.0 / sim().body().radius; // rad of latitude
        struct Step {
            const char* what;
            std::function<void()> change; // before the frame
        };
        const Step steps[] = {
            {"first frame", [] {}},
            {"standing", [] {}},
            {"standing again", [] {}},
            {"climbing 1 m", [&] { v.status.surf_hgt += 1.0; }},
            {"standing at that height", [] {}},
            {"1 m north", [&] { v.status.surf_lat += metre; }},
            {"standing there", [] {}},
            {"back south and down",
             [&] {
                 v.status.surf_lat -= metre;
                 v.status.surf_hgt -= 1.0;
             }},
            {"standing on a larger body", [&] { sim().world.body.radius = 7e6; }},
            {"standing", [] {}},
            {"-0 east of where it stood", [&] { v.status.surf_lng = -0.0; }},
            {"+0 east", [&] { v.status.surf_lng = 0.0; }},
            {"standing at an enormous height", [&] { v.status.surf_hgt = 1e300; }},
            {"standing there again", [] {}},
            {"at an infinite height", [&] { v.status.surf_hgt = INFINITY; }},
            {"standing there", [] {}},
        };
        for (const Step& s : steps) {
            const std::string what = std::string(s.what) + (ground.kind == host::Terrain::Slope ? ", slope" : "");
            s.change();
            const FrameStart start = frameStart(v);
            sim().frame();
            const Motion want = motionAfresh(sim().body(), start, sim().step());
            expectSameBits(v.surfaceSpeed, want.surfaceSpeed, what + ": speed along the ground");
            expectSameBits(v.groundSpeed, want.groundSpeed, what + ": speed relative to the ground");
            expectSameBits(v.distance, want.distance, what + ": distance");
        }
        endSimulation();
    }
}

// --- Lookups ---------------------------------------------------------------------

TEST_F(MemoTest, LookupsFollowVesselsMadeAndDestroyed) {
    host::Vessel& a = create("A", "Crate");
    EXPECT_EQ(cvapiGetVesselByName("B"), nullptr) << "no B yet";
    EXPECT_EQ(cvapiGetVesselByName("B"), nullptr) << "asked again";
    host::Vessel& b = create("B", "Crate");
    EXPECT_EQ(cvapiGetVesselByName("B"), &b) << "B made since it was asked for";
    EXPECT_EQ(cvapiGetVesselByName("B"), &b) << "asked again";
    EXPECT_EQ(cvapiGetVesselByName("A"), &a);
    EXPECT_EQ(cvapiGetVesselByName("Ab"), nullptr) << "a name that begins with the last one";
    EXPECT_EQ(cvapiGetVesselByName("A"), &a) << "the last but one";
    EXPECT_TRUE(cvapiIsVessel(&b));
    EXPECT_EQ(cvapiGetVesselInterface(&b), b.object);

    sim().destroyVessel(&b);
    EXPECT_EQ(cvapiGetVesselByName("B"), nullptr) << "B destroyed";
    EXPECT_FALSE(cvapiIsVessel(static_cast<void*>(&b))) << "B's handle after it was checked live";
    EXPECT_EQ(cvapiGetVesselInterface(static_cast<void*>(&b)), nullptr);
    EXPECT_TRUE(cvapiIsVessel(&a));

    host::Vessel& again = create("B", "Crate");
    EXPECT_EQ(cvapiGetVesselByName("B"), &again) << "a new B";
    EXPECT_TRUE(cvapiIsVessel(&again));
}

// --- The ground distance over level ground ------------------------------------

// The distance between two points at the same ground height is |across|,
// taken for hypot(across, 0): that holds to the bit for every finite
// number with this platform's library.
TEST(GroundDistance, HypotOfNoRiseIsTheMagnitude) {
    volatile double zero = 0.0, minusZero = -0.0; // so that the call is not folded away
    std::vector<double> xs = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              0.5,
                              3e-320,
                              -4.9e-324,
                              2.2250738585072014e-308,
                              1.7976931348623157e308,
                              -1.7976931348623157e308,
                              6371000.0,
                              1e-7};
    std::mt19937_64 random(20261212);
    while (xs.size() < 200000) {
        const std::uint64_t bits = random();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x))
            xs.push_back(x);
    }
    int wrong = 0;
    for (double x : xs)
        for (double z : {static_cast<double>(zero), static_cast<double>(minusZero)}) {
            const double h = std::hypot(x, z);
            if (bitsOf(h) != bitsOf(std::fabs(x)) && ++wrong <= 5)
                ADD_FAILURE() << "hypot(" << shown(x) << ", " << z << ") = " << shown(h);
        }
    EXPECT_EQ(wrong, 0) << "of " << 2 * xs.size();
}

} // namespace
