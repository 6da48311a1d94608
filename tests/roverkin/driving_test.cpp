// The Roverkin vehicle driven through the stand-in host: where the driving
// step puts it, what it asks of the host, its lights and the remote
// keyboard of "Listen_From". The host's terrain is flat.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "corvane/cvapi.h"
#include "corvane/keys.h"
#include "corvane/vessel.h"
#include "host_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kRadius = 6371000.0;                                  // m, the host's default body
constexpr double kMass = 5.972e24;                                     // kg
constexpr double kGravity = 6.67259e-11 * kMass / (kRadius * kRadius); // m/s^2
constexpr double kDt = 0.02;                                           // s, the fixture's frame
constexpr double kAcceleration = 5.0;                                  // g, of the test vehicles

// Group 0 the body, 1 to 4 the wheels (front right, front left, rear
// right, rear left), one triangle each.
const char* const kMesh = "g body\nv -1 0 -2\nv 1 0 -2\nv 0 1 2\nf 1 2 3\n"
                          "g fr\nv 0.7 0 1.5\nv 0.8 0 1.5\nv 0.75 0.25 1.5\nf 4 5 6\n"
                          "g fl\nv -0.7 0 1.5\nv -0.8 0 1.5\nv -0.75 0.25 1.5\nf 7 8 9\n"
                          "g rr\nv 0.7 0 -1.5\nv 0.8 0 -1.5\nv 0.75 0.25 -1.5\nf 10 11 12\n"
                          "g rl\nv -0.7 0 -1.5\nv -0.8 0 -1.5\nv -0.75 0.25 -1.5\nf 13 14 15\n";

// A car with four wheels; one frame of throttle presses the pedal fully.
const char* const kCarBase = "Mesh = Test/Rover\n"
                             "Front_Right_Groups = 1\nFront_Left_Groups = 2\n"
                             "Rear_Right_Groups = 3\nRear_Left_Groups = 4\n"
                             "Height_From_Ground = 0.5\nMax_Steering_Angle = 30\n"
                             "Acceleration = 5\nFull_Pedal_Time = 0.01\n";
// With a 3 m wheelbase, a 1.5 m track and wheels of 0.5 m.
const std::string kCar = std::string(kCarBase) + "Front_Axle_Pos = 0.75 0 1.5\nRear_Axle_Pos = 0 0 -1.5\n"
                                                 "Front_Wheels_Diameter = 0.5\nRear_Wheels_Diameter = 0.5\n";

class RoverkinDriving : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeMesh("Test/Rover", kMesh);
    }

    host::Vessel& vehicle(const std::string& name, const std::string& config,
                          const std::vector<std::string>& lines = {"POS 10 20", "HEADING 0"}) {
        writeConfig("RK_" + name, "Roverkin", config);
        return create(name, "RK_" + name, lines);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            sim().frame();
    }

    // Holds a key of the focus vessel for n frames, then lets it go.
    void hold(int scanCode, int n) {
        sim().setKey(scanCode, true);
        frames(n);
        sim().setKey(scanCode, false);
    }

    // Starts the focus vehicle at kDt kAcceleration g, m/s: one frame to
    // learn the body's gravity, one frame of full throttle.
    double launch() {
        frames(1);
        hold(CVK_NUMPAD8, 1);
        return kDt * kAcceleration * kGravity;
    }
};

// The (lng, lat) arguments of a journal entry.
void lngLat(const host::JournalEntry& e, double& lng, double& lat) {
    std::vector<double> both = corvane::testing::numbers(e);
    lng = both.size() == 2 ? both[0] : NAN;
    lat = both.size() == 2 ? both[1] : NAN;
}

TEST_F(RoverkinDriving, MovesSpeedTimesTimeAlongItsHeadingAtAnyLatitude) {
    struct Row {
        double latDeg, headingDeg;
    };
    const Row rows[] = {
        // lat  heading
        {0, 0}, {0, 90}, {60, 90}, {60, 0}, {-30, 225}, {75, 300},
    };
    int n = 0;
    for (const Row& r : rows) {
        const std::string name = "Car" + std::to_string(n++);
        host::Vessel& v =
            vehicle(name, kCar, {"POS 10 " + std::to_string(r.latDeg), "HEADING " + std::to_string(r.headingDeg)});
        sim().setFocus(&v);
        const double speed = launch(); // m/s
        const VESSELSTATUS2 start = v.status;
        const int steps = 50;
        frames(steps);
        const double driven = steps * kDt * speed; // m
        // Metres moved north and east on the local plane.
        const double north = (v.status.surf_lat - start.surf_lat) * kRadius;
        const double midLat = (v.status.surf_lat + start.surf_lat) / 2; // rad
        const double east = (v.status.surf_lng - start.surf_lng) * kRadius * std::cos(midLat);
        SCOPED_TRACE("lat " + std::to_string(r.latDeg) + " heading " + std::to_string(r.headingDeg));
        EXPECT_NEAR(std::hypot(north, east), driven, 1e-6); // m
        EXPECT_NEAR(north, driven * std::cos(r.headingDeg * kDeg), 1e-6);
        EXPECT_NEAR(east, driven * std::sin(r.headingDeg * kDeg), 1e-6);
        EXPECT_NEAR(v.status.surf_hdg, r.headingDeg * kDeg, 1e-12);
        EXPECT_EQ(v.status.surf_hgt, 0.5);
        endSimulation();
    }
}

TEST_F(RoverkinDriving, DueNorthOnlyTheLatitudeChangesByDistanceOverMetresPerDegree) {
    host::Vessel& v = vehicle("North", kCar);
    const double speed = launch();
    const VESSELSTATUS2 start = v.status;
    frames(100);
    const double metresPerDegree = 2 * kPi * kRadius / 360; // m
    EXPECT_NEAR((v.status.surf_lat - start.surf_lat) / kDeg, 100 * kDt * speed / metresPerDegree, 1e-12);
    EXPECT_EQ(v.status.surf_lng, start.surf_lng);
}

TEST_F(RoverkinDriving, StandingStillReadsAndSamplesButWritesNothing) {
    vehicle("Still", kCar, {"POS 10 60", "HEADING 0"});
    frames(5);
    EXPECT_EQ(calls("GetStatusEx", "Still").size(), 5u);
    EXPECT_EQ(calls("DefSetStateEx", "Still").size(), 0u);
    const std::vector<host::JournalEntry> samples = calls("cvapiSurfaceElevation", "Still");
    ASSERT_EQ(samples.size(), 15u);
    // Front right, front left, middle of the rear axle, in metres east and
    // north of the vehicle heading north at 60 deg.
    struct Row {
        double east, north; // m
    };
    const Row rows[] = {
        // east   north
        {0.75, 1.5},
        {-0.75, 1.5},
        {0.0, -1.5},
    };
    for (int i = 0; i < 3; ++i) {
        double lng, lat;
        lngLat(samples[i], lng, lat);
        EXPECT_NEAR((lng - 10 * kDeg) * kRadius * std::cos(60 * kDeg), rows[i].east, 1e-6) << samples[i].args;
        EXPECT_NEAR((lat - 60 * kDeg) * kRadius, rows[i].north, 1e-6) << samples[i].args;
    }
}

TEST_F(RoverkinDriving, TurnsByTheBicycleModelAndSpinsTheWheels) {
    host::Vessel& v = vehicle("Turn", kCar);
    const double speed = launch();
    // Steering at 2 per second reaches full lock (0.5) in 12.5 frames.
    sim().setKey(CVK_NUMPAD6, true);
    frames(13);
    double before = v.status.surf_hdg;
    frames(1);
    // Full lock turns the wheels by 30 degrees; wheelbase 3 m.
    EXPECT_NEAR(v.status.surf_hdg - before, std::tan(30 * kDeg) * kDt * speed / 3.0, 1e-12);
    EXPECT_NEAR(v.animations[0].state, 0.5, 1e-12); // the steering animation
    // The rear wheels of 0.5 m diameter turn by the distance over their
    // circumference each frame.
    before = v.animations[1].state;
    frames(1);
    EXPECT_NEAR(v.animations[1].state - before, kDt * speed / (0.5 * kPi), 1e-12);
    sim().setKey(CVK_NUMPAD6, false);
}

TEST_F(RoverkinDriving, WithoutWheelbaseOrCircumferenceTheStateStaysFinite) {
    // Front and rear axle at the same z, wheels without a diameter.
    const std::string config = std::string(kCarBase) + "Front_Axle_Pos = 0.75 0 0\nRear_Axle_Pos = 0 0 0\n"
                                                       "Front_Wheels_Diameter = 0\nRear_Wheels_Diameter = 0\n";
    host::Vessel& v = vehicle("Flat", config);
    launch();
    const VESSELSTATUS2 start = v.status;
    sim().setKey(CVK_NUMPAD6, true);
    frames(20);
    sim().setKey(CVK_NUMPAD6, false);
    ASSERT_FALSE(calls("DefSetStateEx", "Flat").empty());
    const double values[] = {v.status.surf_lng, v.status.surf_lat, v.status.surf_hdg, v.status.surf_hgt,
                             v.status.arot.x,   v.status.arot.y,   v.status.arot.z};
    for (double x : values)
        EXPECT_TRUE(std::isfinite(x)) << x;
    EXPECT_EQ(v.status.surf_hdg, start.surf_hdg); // no turning without a wheelbase
    EXPECT_GT(v.status.surf_lat, start.surf_lat); // but it still drives
    for (const host::Animation& a : v.animations)
        EXPECT_TRUE(std::isfinite(a.state)) << a.state;
}

// A body without a positive, finite size has no surface to drive on: the
// driving step moves nothing and writes nothing, whatever the keys say.
TEST_F(RoverkinDriving, OnABodyWithoutASizeNothingIsMovedOrWritten) {
    struct Row {
        const char* what;
        double radius; // m
    };
    const Row rows[] = {
        // what           radius
        {"radius 0", 0.0},
        {"negative", -6371000.0},
        {"not a number", NAN},
        {"infinite", INFINITY},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        host::Vessel& v = vehicle("Car", kCar);
        sim().setFocus(&v);
        launch(); // moving on the body as it was
        const size_t written = calls("DefSetStateEx", "Car").size();
        ASSERT_GT(written, 0u);
        sim().world.body.radius = r.radius;
        const VESSELSTATUS2 start = v.status;
        sim().setKey(CVK_NUMPAD8, true);
        sim().setKey(CVK_NUMPAD6, true);
        frames(20);
        EXPECT_EQ(calls("DefSetStateEx", "Car").size(), written);
        EXPECT_EQ(v.status.surf_lat, start.surf_lat);
        EXPECT_EQ(v.status.surf_lng, start.surf_lng);
        EXPECT_EQ(v.status.surf_hdg, start.surf_hdg);
        endSimulation();
    }
}

TEST_F(RoverkinDriving, ALeaningMotorcycleSitsLower) {
    host::Vessel& v = vehicle("Bike", kCar + "Is_Motorcycle = TRUE\n");
    launch();
    hold(CVK_NUMPAD6, 13); // full lean: 2 x 0.5 x 30 degrees
    EXPECT_NEAR(v.status.surf_hgt, std::cos(30 * kDeg) * 0.5, 1e-12);
}

TEST_F(RoverkinDriving, BufferedKeysActOnTheKeyboardStateAlone) {
    host::Vessel& v = vehicle("Keys", kCar);
    VESSEL2* callbacks = static_cast<VESSEL2*>(v.object);
    struct Row {
        DWORD key;
        bool down;
        std::vector<int> held; // scan codes held in the state that comes with the event
        int result;
        bool lightsToggle;
    };
    const Row rows[] = {
        // key    down   held                              result  lights toggle
        {CVK_L, true, {CVK_LCONTROL, CVK_L}, 1, true},
        {CVK_L, true, {CVK_RCONTROL, CVK_L}, 1, true},
        {CVK_F, true, {CVK_LCONTROL, CVK_L}, 1, true},  // the event's own key is not looked at
        {CVK_L, false, {CVK_LCONTROL, CVK_L}, 1, true}, // nor whether it goes down
        {CVK_L, true, {CVK_LCONTROL}, 0, false},        // L not held
        {CVK_L, true, {CVK_L}, 0, false},               // no Ctrl
        {CVK_L, true, {CVK_LCONTROL, CVK_RSHIFT, CVK_L}, 0, false},
        {CVK_L, true, {CVK_LCONTROL, CVK_RALT, CVK_L}, 0, false},
        {CVK_L, true, {CVK_LCONTROL, CVK_G, CVK_L}, 1, false}, // Ctrl+G goes first: the towing hook
    };
    for (const Row& r : rows) {
        char state[256] = {};
        for (int scanCode : r.held)
            state[scanCode] = static_cast<char>(0x80);
        const bool before = v.lights[0]->IsActive();
        EXPECT_EQ(callbacks->clbkConsumeBufferedKey(r.key, r.down, state), r.result)
            << "key " << r.key << " down " << r.down << " row " << (&r - rows);
        for (size_t i = 0; i < v.lights.size(); ++i)
            EXPECT_EQ(v.lights[i]->IsActive(), before != r.lightsToggle)
                << "light " << i << " row " << (&r - rows);
        // Back to all off for the next row.
        if (v.lights[0]->IsActive()) {
            char ctrlL[256] = {};
            ctrlL[CVK_LCONTROL] = ctrlL[CVK_L] = static_cast<char>(0x80);
            callbacks->clbkConsumeBufferedKey(CVK_L, true, ctrlL);
        }
    }
    EXPECT_EQ(callbacks->clbkConsumeBufferedKey(CVK_L, true, nullptr), 0);
}

TEST_F(RoverkinDriving, CtrlLSwitchesAllLightsAndTheBrakeBrightensTheRearOnes) {
    host::Vessel& v = vehicle("Lights", kCar);
    ASSERT_EQ(v.lights.size(), 4u); // front 1, front 2, rear 1, rear 2
    auto allLights = [&](bool on) {
        for (size_t i = 0; i < v.lights.size(); ++i)
            EXPECT_EQ(v.lights[i]->IsActive(), on) << "light " << i;
    };
    sim().setKey(CVK_LCONTROL, true);
    sim().setKey(CVK_L, true);
    sim().queueKey(CVK_L);
    frames(1);
    sim().setKey(CVK_L, false);
    sim().setKey(CVK_LCONTROL, false);
    allLights(true);
    EXPECT_DOUBLE_EQ(v.lights[2]->GetIntensity(), 0.001);
    EXPECT_DOUBLE_EQ(v.lights[3]->GetIntensity(), 0.001);

    sim().setKey(CVK_NUMPAD2, true);
    frames(1);
    EXPECT_DOUBLE_EQ(v.lights[2]->GetIntensity(), 1.0);
    EXPECT_DOUBLE_EQ(v.lights[3]->GetIntensity(), 1.0);
    sim().setKey(CVK_NUMPAD2, false);
    frames(1);
    EXPECT_DOUBLE_EQ(v.lights[2]->GetIntensity(), 0.001);

    sim().setKey(CVK_RCONTROL, true);
    sim().setKey(CVK_L, true);
    sim().queueKey(CVK_L);
    frames(1);
    allLights(false);
}

class RoverkinRemote : public RoverkinDriving {
protected:
    void SetUp() override {
        RoverkinDriving::SetUp();
        vehicle("Base", kCar);
        vehicle("Rover", kCar + "Listen_From = Base\n", {"POS 11 20", "HEADING 0"});
        frames(1); // both know the body's gravity
    }
};

// A vehicle that listens to itself already gets its keys from the host
// while it has the focus: the remote poll passes it over, so a held key or
// a press never acts twice.
TEST_F(RoverkinRemote, AVehicleListeningToItselfIgnoresTheRemotePoll) {
#if defined(_WIN32)
    GTEST_SKIP() << "on Windows the module reads the real keyboard (GetAsyncKeyState), not the host's";
#endif
    host::Vessel& self = vehicle("Self", kCar + "Listen_From = Self\n", {"POS 12 20", "HEADING 0"});
    sim().setFocus(&self);
    frames(1);
    const VESSELSTATUS2 start = self.status;
    sim().setPhysicalKey(0x68, true); // keypad 8 on the physical keyboard
    sim().setPhysicalKey(0x11, true); // Ctrl
    sim().setPhysicalKey(0x47, true); // G
    frames(5);
    sim().setPhysicalKey(0x47, false);
    sim().setPhysicalKey(0x11, false);
    sim().setPhysicalKey(0x68, false);
    EXPECT_EQ(self.status.surf_lat, start.surf_lat) << "the physical keyboard does not drive it";
    EXPECT_TRUE(calls("SendBufferedKey", "Self").empty());
    // The host's own keys still do.
    hold(CVK_NUMPAD8, 1);
    frames(2);
    EXPECT_GT(self.status.surf_lat, start.surf_lat);
}

TEST_F(RoverkinRemote, DrivesFromThePhysicalKeyboardWhileTheOtherVesselHasTheFocus) {
#if defined(_WIN32)
    GTEST_SKIP() << "on Windows the module reads the real keyboard (GetAsyncKeyState), not the host's";
#endif
    host::Vessel& base = *sim().find("Base");
    host::Vessel& rover = *sim().find("Rover");
    struct Row {
        const char* focus;
        bool roverMoves;
    };
    const Row rows[] = {
        // focus    rover moves
        {"Rover", false}, // the host's own keys would drive it; the physical keyboard does not
        {"Base", true},
    };
    for (const Row& r : rows) {
        sim().setFocus(sim().find(r.focus));
        const VESSELSTATUS2 roverStart = rover.status, baseStart = base.status;
        sim().setPhysicalKey(0x68, true); // keypad 8
        frames(1);
        sim().setPhysicalKey(0x68, false);
        frames(5);
        EXPECT_EQ(rover.status.surf_lat > roverStart.surf_lat, r.roverMoves) << "focus " << r.focus;
        EXPECT_EQ(base.status.surf_lat, baseStart.surf_lat) << "focus " << r.focus;
    }
    // Keypad 2 stops it, then Ctrl + keypad 2 backs it up.
    sim().setPhysicalKey(0x62, true);
    frames(20);
    const double stopped = rover.status.surf_lat;
    frames(1);
    EXPECT_EQ(rover.status.surf_lat, stopped);
    sim().setPhysicalKey(0x11, true);
    frames(5);
    sim().setPhysicalKey(0x62, false);
    sim().setPhysicalKey(0x11, false);
    EXPECT_LT(rover.status.surf_lat, stopped);
}

TEST_F(RoverkinRemote, CtrlGAndCtrlLCountOncePerPress) {
#if defined(_WIN32)
    GTEST_SKIP() << "on Windows the module reads the real keyboard (GetAsyncKeyState), not the host's";
#endif
    host::Vessel& rover = *sim().find("Rover");
    sim().setFocus(sim().find("Base"));
    sim().setPhysicalKey(0x11, true); // Ctrl
    sim().setPhysicalKey(0x47, true); // G, held for ten frames
    frames(10);
    EXPECT_EQ(calls("SendBufferedKey", "Rover").size(), 1u);
    sim().setPhysicalKey(0x47, false);
    frames(2);
    sim().setPhysicalKey(0x47, true); // a second press
    frames(3);
    sim().setPhysicalKey(0x47, false);
    EXPECT_EQ(calls("SendBufferedKey", "Rover").size(), 2u);

    sim().setPhysicalKey(0x4C, true); // L, held for ten frames
    frames(10);
    sim().setPhysicalKey(0x4C, false);
    for (size_t i = 0; i < rover.lights.size(); ++i)
        EXPECT_TRUE(rover.lights[i]->IsActive()) << "light " << i;
    EXPECT_FALSE(sim().find("Base")->lights[0]->IsActive());
    EXPECT_EQ(calls("SendBufferedKey", "Rover").size(), 3u);
}

// Two vehicles listening to one vessel, each with a trailer of its own
// 10 m behind it: every press of Ctrl+G hooks or lets go of each one's own
// trailer, and every press of Ctrl+L switches each one's lights, however
// long the key is held.
TEST_F(RoverkinRemote, EveryListenerGetsEachPressOnce) {
#if defined(_WIN32)
    GTEST_SKIP() << "on Windows the module reads the real keyboard (GetAsyncKeyState), not the host's";
#endif
    writeConfig("Trailer", "", "Mass = 500\n");
    const std::string towing = kCar + "Towing_Attachment_Pos = 0 0.3 -2\nListen_From = Base\n";
    const char* const names[] = {"North", "South"};
    const double lats[] = {30.0, -30.0}; // deg, far apart
    std::vector<host::Vessel*> cars, trailers;
    for (int i = 0; i < 2; ++i) {
        char pos[64], behind[64];
        std::snprintf(pos, sizeof pos, "POS 10 %.15f", lats[i]);
        std::snprintf(behind, sizeof behind, "POS 10 %.15f", lats[i] - 10.0 / kRadius / kDeg);
        cars.push_back(&vehicle(names[i], towing, {pos, "HEADING 0"}));
        trailers.push_back(&create(std::string(names[i]) + " trailer", "Trailer", {behind, "HEADING 0"}));
        trailers.back()->object->CreateAttachment(true, VECTOR3{0, 0, 2}, VECTOR3{0, 0, 1}, VECTOR3{0, 1, 0},
                                                  "TW_3");
    }
    sim().setFocus(sim().find("Base"));
    frames(1);
    auto press = [&](int virtualKey, int heldFrames) {
        sim().setPhysicalKey(0x11, true); // Ctrl
        sim().setPhysicalKey(virtualKey, true);
        frames(heldFrames);
        sim().setPhysicalKey(virtualKey, false);
        sim().setPhysicalKey(0x11, false);
        frames(2);
    };
    // The hook (the vehicle's only attachment point for a child) holds its own trailer, or nothing.
    auto hooked = [&](int i) {
        host::Attachment& hook = *cars[i]->attachments[0];
        return hook.mate && hook.mate->owner == trailers[i];
    };
    struct Step {
        int virtualKey; // G 0x47 or L 0x4C
        int heldFrames;
        bool hookedAfter, lightsAfter;
    };
    const Step steps[] = {
        // key  held  hooked  lights on
        {0x47, 1, true, false}, {0x47, 10, false, false}, {0x4C, 10, false, true},
        {0x47, 3, true, true},  {0x4C, 1, true, false},
    };
    int n = 0;
    for (const Step& s : steps) {
        press(s.virtualKey, s.heldFrames);
        ++n;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(hooked(i), s.hookedAfter) << names[i] << " after press " << n;
            for (size_t l = 0; l < cars[i]->lights.size(); ++l)
                EXPECT_EQ(cars[i]->lights[l]->IsActive(), s.lightsAfter)
                    << names[i] << " light " << l << " after press " << n;
            EXPECT_EQ(calls("SendBufferedKey", names[i]).size(), static_cast<size_t>(n)) << names[i];
        }
    }
    EXPECT_FALSE(sim().find("Base")->lights[0]->IsActive());
}

// A press of Ctrl+G or Ctrl+L made while the listened-to vessel has no
// focus is not sent when the focus comes back, whether the key was let go
// before that or is still held.
TEST_F(RoverkinRemote, APressWithoutTheFocusIsNotReplayed) {
#if defined(_WIN32)
    GTEST_SKIP() << "on Windows the module reads the real keyboard (GetAsyncKeyState), not the host's";
#endif
    host::Vessel& rover = *sim().find("Rover");
    struct Row {
        int virtualKey;
        bool stillHeld; // when the focus comes back
    };
    const Row rows[] = {
        // key  still held
        {0x47, false},
        {0x47, true},
        {0x4C, false},
        {0x4C, true},
    };
    for (const Row& r : rows) {
        sim().setFocus(sim().find("Rover"));
        sim().setPhysicalKey(0x11, true);
        sim().setPhysicalKey(r.virtualKey, true);
        frames(2);
        if (!r.stillHeld)
            sim().setPhysicalKey(r.virtualKey, false);
        frames(1);
        sim().setFocus(sim().find("Base"));
        frames(5);
        sim().setPhysicalKey(r.virtualKey, false);
        sim().setPhysicalKey(0x11, false);
        frames(1);
        EXPECT_EQ(calls("SendBufferedKey", "Rover").size(), 0u)
            << "key " << r.virtualKey << " held " << r.stillHeld;
    }
    EXPECT_FALSE(rover.lights[0]->IsActive());
    // A press once the focus is back is sent.
    sim().setPhysicalKey(0x11, true);
    sim().setPhysicalKey(0x4C, true);
    frames(1);
    sim().setPhysicalKey(0x4C, false);
    sim().setPhysicalKey(0x11, false);
    EXPECT_EQ(calls("SendBufferedKey", "Rover").size(), 1u);
    EXPECT_TRUE(rover.lights[0]->IsActive());
}

#if defined(_WIN32)
// The real keyboard, with no key held (nobody at it): the rover stays put
// and is sent no key.
TEST_F(RoverkinRemote, TheRealKeyboardUntouchedDrivesNothing) {
    host::Vessel& rover = *sim().find("Rover");
    sim().setFocus(sim().find("Base"));
    const VESSELSTATUS2 start = rover.status;
    frames(10);
    EXPECT_EQ(rover.status.surf_lat, start.surf_lat);
    EXPECT_EQ(rover.status.surf_lng, start.surf_lng);
    EXPECT_EQ(calls("SendBufferedKey", "Rover").size(), 0u);
}
#endif

TEST_F(RoverkinRemote, AnAbsentListenedVesselIsIgnored) {
    vehicle("Lonely", kCar + "Listen_From = Nobody\n");
    sim().setFocus(sim().find("Lonely"));
    sim().setPhysicalKey(0x68, true);
    frames(3);
    sim().setPhysicalKey(0x68, false);
    EXPECT_EQ(calls("DefSetStateEx", "Lonely").size(), 0u);
}

} // namespace
