// The Roverkin towing hook through the stand-in host: which vessel Ctrl+G
// hooks, how the hitch swings behind the vehicle, a towed vessel that is
// deleted, and the towing a scenario restores.
//
// Towed vessels are of classes the host provides. Most get their towing
// point from the test, so that each case chooses its id; the save-and-reload
// case declares it in the class's configuration, where it survives the
// reload. Distances are the ones the host
// reports between the vessels' centres (cvapiGetRelativePos); placements
// are checked against them rather than trusted.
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
constexpr double kAcceleration = 5.0;                                  // g, of the test vehicle

// Group 0 the body, 1 to 4 the wheels (front right, front left, rear
// right, rear left), one triangle each.
const char* const kMesh = "g body\nv -1 0 -2\nv 1 0 -2\nv 0 1 2\nf 1 2 3\n"
                          "g fr\nv 0.7 0 1.5\nv 0.8 0 1.5\nv 0.75 0.25 1.5\nf 4 5 6\n"
                          "g fl\nv -0.7 0 1.5\nv -0.8 0 1.5\nv -0.75 0.25 1.5\nf 7 8 9\n"
                          "g rr\nv 0.7 0 -1.5\nv 0.8 0 -1.5\nv 0.75 0.25 -1.5\nf 10 11 12\n"
                          "g rl\nv -0.7 0 -1.5\nv -0.8 0 -1.5\nv -0.75 0.25 -1.5\nf 13 14 15\n";

// A car with a 3 m wheelbase and 30 degrees of full lock; one frame of
// throttle presses the pedal fully.
const std::string kCar = "Mesh = Test/Rover\n"
                         "Front_Right_Groups = 1\nFront_Left_Groups = 2\n"
                         "Rear_Right_Groups = 3\nRear_Left_Groups = 4\n"
                         "Front_Axle_Pos = 0.75 0 1.5\nRear_Axle_Pos = 0 0 -1.5\n"
                         "Front_Wheels_Diameter = 0.5\nRear_Wheels_Diameter = 0.5\n"
                         "Height_From_Ground = 0.5\nMax_Steering_Angle = 30\n"
                         "Acceleration = 5\nFull_Pedal_Time = 0.01\n"
                         "Towing_Attachment_Pos = 0 0.3 -2\n";

// Where the car stands, degrees.
constexpr double kCarLng = 10.0, kCarLat = 20.0;

std::string posLine(double lngDeg, double latDeg) {
    char line[96];
    std::snprintf(line, sizeof line, "POS %.15f %.15f", lngDeg, latDeg);
    return line;
}

// The hitch angle of a hook direction, rad, positive to the right.
double angleOf(const VECTOR3& dir) {
    return std::atan2(dir.x, -dir.z);
}

class RoverkinTowing : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeMesh("Test/Rover", kMesh);
        writeConfig("Trailer", "", "Mass = 500\n");
        writeConfig("Carrier", "", "Mass = 2000\n");
    }

    host::Vessel& makeCar(const std::string& extraConfig = "") {
        writeConfig("RK_Car", "Roverkin", kCar + extraConfig);
        host::Vessel& v = create("Car", "RK_Car", {posLine(kCarLng, kCarLat), "HEADING 0"});
        sim().setFocus(&v);
        return v;
    }

    // A host vessel `north` metres north of the car (south when negative),
    // on the surface.
    host::Vessel& place(const std::string& name, const std::string& className, double north) {
        return create(name, className, {posLine(kCarLng, kCarLat + north / kRadius / kDeg), "HEADING 0"});
    }

    // A trailer with one towing point (an attachment point for a parent)
    // named `id`.
    host::Vessel& trailer(const std::string& name, const std::string& id, double north) {
        host::Vessel& t = place(name, "Trailer", north);
        t.object->CreateAttachment(true, VECTOR3{0, 0, 2}, VECTOR3{0, 0, 1}, VECTOR3{0, 1, 0}, id.c_str());
        return t;
    }

    // The distance between two vessels as the host reports it, m.
    double distance(const host::Vessel& a, const host::Vessel& b) {
        VECTOR3 p{};
        cvapiGetRelativePos(a.object->GetHandle(), b.object->GetHandle(), p);
        return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    }

    host::Attachment& hook() { return *sim().find("Car")->attachments[0]; }
    // The name of the vessel on the hook, "" for none.
    std::string towed() { return hook().mate ? hook().mate->owner->name : ""; }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            sim().frame();
    }

    // Ctrl+G on the focus vessel, with any extra keys held.
    void ctrlG(const std::vector<int>& alsoHeld = {}) {
        std::vector<int> held = alsoHeld;
        held.push_back(CVK_LCONTROL);
        held.push_back(CVK_G);
        for (int k : held)
            sim().setKey(k, true);
        sim().queueKey(CVK_G);
        frames(1);
        for (int k : held)
            sim().setKey(k, false);
    }

    // Starts the car at kDt kAcceleration g, m/s: one frame to learn the
    // body's gravity, one frame of full throttle.
    double launch() {
        frames(1);
        sim().setKey(CVK_NUMPAD8, true);
        frames(1);
        sim().setKey(CVK_NUMPAD8, false);
        return kDt * kAcceleration * kGravity;
    }

    // Sets the hitch to `angle` rad, runs one frame, returns the new angle.
    double swingOnce(double angle) {
        hook().dir = VECTOR3{std::sin(angle), 0, -std::cos(angle)};
        frames(1);
        return angleOf(hook().dir);
    }
};

TEST_F(RoverkinTowing, CtrlGHooksTheNearestTowableVesselWithinReach) {
    struct Candidate {
        const char* name;
        const char* id;
        double north; // m from the car
    };
    struct Row {
        const char* what;
        std::vector<Candidate> candidates;
        const char* hooked; // "" for none
        double length;      // m, the one the hitch then uses
    };
    const Row rows[] = {
        // what                               candidates (name, id, metres north)        hooked   length
        {"the nearer of two", {{"Near", "TW_4.5", 20}, {"Far", "TW_2", 30}}, "Near", 4.5},
        {"whatever the order", {{"Far", "TW_2", 30}, {"Near", "TW_4.5", 20}}, "Near", 4.5},
        {"behind the car alike", {{"Behind", "TW_1.5", -20}, {"Ahead", "TW_3", 25}}, "Behind", 1.5},
        {"lower-case id is no towing point", {{"Low", "tw_1", 5}, {"Far", "TW_2", 30}}, "Far", 2.0},
        {"TW and letters is one", {{"Letters", "TWxy", 10}}, "Letters", 1.0},
        {"out of reach", {{"Out", "TW_1", 60}}, "", 0},
        {"nothing towable", {{"Plain", "XX", 5}}, "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        host::Vessel& car = makeCar();
        std::vector<double> reported; // m
        for (const Candidate& c : r.candidates)
            reported.push_back(distance(car, trailer(c.name, c.id, c.north)));
        // The placements are what the row means: same order, same side of 50 m.
        for (size_t i = 0; i < reported.size(); ++i) {
            ASSERT_EQ(reported[i] < 50.0, std::fabs(r.candidates[i].north) < 50.0) << reported[i];
            for (size_t j = 0; j < reported.size(); ++j)
                ASSERT_EQ(reported[i] < reported[j],
                          std::fabs(r.candidates[i].north) < std::fabs(r.candidates[j].north))
                    << reported[i] << " vs " << reported[j];
        }
        EXPECT_EQ(towed(), "") << "hooked at creation";
        ctrlG();
        EXPECT_EQ(towed(), r.hooked);
        if (hook().mate) {
            EXPECT_EQ(hook().mate->id.rfind("TW", 0), 0u) << hook().mate->id;
            // The hooked vessel's length, not the other's, swings the hitch:
            // one step of d = dt speed from 0.3 rad.
            const double speed = launch(); // m/s
            EXPECT_NEAR(swingOnce(0.3), 0.3 - kDt * speed * std::sin(0.3) / r.length, 1e-12);
        }
        endSimulation();
    }
}

TEST_F(RoverkinTowing, ExactlyFiftyMetresIsOutOfReach) {
    // Straight above the car: at the equator and the prime meridian the
    // host's distance is exactly the difference of heights.
    writeConfig("RK_Car", "Roverkin", kCar);
    host::Vessel& car = create("Car", "RK_Car", {"POS 0 0", "HEADING 0"});
    host::Vessel& edge = create("Edge", "Trailer", {"POS 0 0", "HEADING 0"});
    edge.object->CreateAttachment(true, VECTOR3{0, 0, 2}, VECTOR3{0, 0, 1}, VECTOR3{0, 1, 0}, "TW_3");
    // Raise it until the host reports 50 m exactly.
    double height = car.status.surf_hgt + 50.0; // m
    for (int i = 0; i < 20 && distance(car, edge) != 50.0; ++i) {
        edge.status.surf_hgt = height;
        height += 50.0 - distance(car, edge);
    }
    ASSERT_EQ(distance(car, edge), 50.0) << "the host reports no distance of exactly 50 m here";
    ctrlG();
    EXPECT_EQ(towed(), "");

    // The nearest distance below it that the host reports is in reach.
    for (int i = 0; i < 1000 && distance(car, edge) >= 50.0; ++i)
        edge.status.surf_hgt = std::nextafter(edge.status.surf_hgt, -1e9);
    ASSERT_LT(distance(car, edge), 50.0);
    ASSERT_GT(distance(car, edge), 49.999);
    ctrlG();
    EXPECT_EQ(towed(), "Edge");
}

TEST_F(RoverkinTowing, NeverHooksItselfOrAVesselHangingOnAnother) {
    // The car has a towing point of its own, 0 m from itself.
    host::Vessel& car = makeCar();
    car.object->CreateAttachment(true, VECTOR3{0, 0, 2}, VECTOR3{0, 0, 1}, VECTOR3{0, 1, 0}, "TW_3");
    // A trailer 10 m away hangs on a carrier 5 m away; a free one is 30 m away.
    host::Vessel& carrier = place("Carrier", "Carrier", 5);
    const ATTACHMENTHANDLE carries =
        carrier.object->CreateAttachment(false, VECTOR3{0, 0, -2}, VECTOR3{0, 0, -1}, VECTOR3{0, 1, 0}, "C");
    host::Vessel& held = trailer("Held", "TW_1", 10);
    ASSERT_TRUE(
        carrier.object->AttachChild(held.object->GetHandle(), carries, held.object->GetAttachmentHandle(true, 0)));
    trailer("Free", "TW_2", 30);

    ctrlG();
    EXPECT_EQ(towed(), "Free");
    EXPECT_EQ(carrier.attachments[0]->mate->owner, &held);
}

TEST_F(RoverkinTowing, CtrlGLetsGoAndHooksAgain) {
    makeCar();
    trailer("Near", "TW_4.5", 20);
    ctrlG({CVK_LSHIFT});
    EXPECT_EQ(towed(), "") << "with Shift";
    ctrlG();
    EXPECT_EQ(towed(), "Near");
    ctrlG();
    EXPECT_EQ(towed(), "");
    const std::vector<host::JournalEntry> detached = calls("DetachChild", "Car");
    ASSERT_EQ(detached.size(), 1u);
    EXPECT_EQ(detached[0].args, "[0]"); // departure speed, m/s
    EXPECT_EQ(sim().find("Near")->attachments[0]->mate, nullptr);
    ctrlG();
    EXPECT_EQ(towed(), "Near");
}

TEST_F(RoverkinTowing, TheTowingIdsLengthSwingsTheHitch) {
    struct Row {
        const char* id;
        double length; // m, the one the hitch uses
    };
    const Row rows[] = {
        // id        length
        {"TW_4.5", 4.5}, {"TW_2", 2.0}, {"TW", 1.0}, {"TWxy", 1.0}, {"TW_-2", 1.0}, {"TW_nan", 1.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        makeCar();
        trailer("Trailer", r.id, 20);
        ctrlG();
        ASSERT_EQ(towed(), "Trailer");
        const double speed = launch(); // m/s
        const double angle = swingOnce(0.3);
        EXPECT_TRUE(std::isfinite(angle));
        EXPECT_NEAR(angle, 0.3 - kDt * speed * std::sin(0.3) / r.length, 1e-12);
        endSimulation();
    }
}

TEST_F(RoverkinTowing, AStandingVehicleKeepsTheHitchAngle) {
    makeCar();
    trailer("Near", "TW_4.5", 20);
    ctrlG();
    ASSERT_EQ(towed(), "Near");
    const size_t before = calls("SetAttachmentParams", "Car").size();
    hook().dir = VECTOR3{std::sin(-0.7), 0, -std::cos(-0.7)};
    frames(10);
    EXPECT_EQ(calls("SetAttachmentParams", "Car").size(), before + 10);
    EXPECT_NEAR(angleOf(hook().dir), -0.7, 1e-12);
    EXPECT_EQ(hook().dir.y, 0.0);
    // Position and rotation of the hook are written back as they were.
    EXPECT_EQ(hook().pos.y, 0.3);
    EXPECT_EQ(hook().pos.z, -2.0);
    EXPECT_EQ(hook().rot.y, 1.0);
}

TEST_F(RoverkinTowing, TurningSwingsTheHitchByTheHeadingChange) {
    host::Vessel& car = makeCar();
    trailer("Near", "TW_4.5", 20);
    ctrlG();
    launch();
    sim().setKey(CVK_NUMPAD6, true); // full lock to the right after 13 frames
    frames(13);
    const double heading = car.status.surf_hdg; // rad
    const double angle = swingOnce(0.0);
    sim().setKey(CVK_NUMPAD6, false);
    const double turn = car.status.surf_hdg - heading; // rad, positive to the right
    ASSERT_GT(turn, 0.0);
    EXPECT_NEAR(angle, turn, 1e-12);
}

TEST_F(RoverkinTowing, ReversingFoldsTheHitchUpToTowMaxAngle) {
    makeCar("Tow_Max_Angle = 30\nBrake = 5\n");
    trailer("Near", "TW_2", 20);
    ctrlG();
    frames(1);
    hook().dir = VECTOR3{std::sin(0.1), 0, -std::cos(0.1)};
    sim().setKey(CVK_LCONTROL, true);
    sim().setKey(CVK_NUMPAD2, true);
    double angle = 0.1; // rad
    int n = 0;
    for (; n < 1000 && angle < 30 * kDeg - 1e-12; ++n) {
        frames(1);
        const double next = angleOf(hook().dir);
        ASSERT_GE(next, angle) << "frame " << n;
        ASSERT_LE(next, 30 * kDeg + 1e-12) << "frame " << n;
        angle = next;
    }
    frames(20);
    EXPECT_NEAR(angleOf(hook().dir), 30 * kDeg, 1e-12) << "after " << n << " frames";
}

TEST_F(RoverkinTowing, ADeletedTowedVesselLeavesTheHookFree) {
    host::Vessel& car = makeCar();
    host::Vessel& near = trailer("Near", "TW_4.5", 20);
    trailer("Spare", "TW_2", 30);
    ctrlG();
    ASSERT_EQ(towed(), "Near");
    launch();
    ASSERT_TRUE(cvapiDeleteVessel(near.object->GetHandle()));
    frames(1); // deleted at the end of this frame
    ASSERT_EQ(sim().find("Near"), nullptr);
    EXPECT_EQ(towed(), "");
    const size_t swings = calls("SetAttachmentParams", "Car").size();
    frames(10);
    EXPECT_EQ(calls("SetAttachmentParams", "Car").size(), swings) << "swung a hook that holds nothing";
    EXPECT_TRUE(std::isfinite(car.status.surf_lat));
    // The next Ctrl+G hooks, rather than letting go of what is gone.
    ctrlG();
    EXPECT_EQ(towed(), "Spare");
    EXPECT_TRUE(calls("DetachChild", "Car").empty());
}

// A towing hooked with Ctrl+G, saved through the host (its ATTACHED line)
// and loaded again: the host joins the trailer before post-creation, and
// the car keeps that trailer, with its length, though a towable decoy now
// stands nearer to it than the trailer does.
TEST_F(RoverkinTowing, ASavedTowingIsReloadedWithItsTrailerAndLength) {
    // Host classes whose towing eye comes from their configuration, so that
    // it exists again after the reload.
    const std::string eye = "Attachment_1 = parent 0 0 2  0 0 1  0 1 0  ";
    writeConfig("TowTrailer", "", "Mass = 500\n" + eye + "TW_4.5\n");
    writeConfig("TowDecoy", "", "Mass = 500\n" + eye + "TW_2\n");
    host::Vessel& car = makeCar();
    place("Trailer", "TowTrailer", 20);
    ctrlG();
    ASSERT_EQ(towed(), "Trailer");
    frames(1); // the trailer now hangs on the hook, behind the car
    const double hitched = distance(car, *sim().find("Trailer"));  // m
    host::Vessel& decoy = place("Decoy", "TowDecoy", hitched / 2); // ahead of the car
    ASSERT_LT(distance(car, decoy), hitched);

    const std::string saved = sim().save();
    const size_t block = saved.find("VESSEL Trailer TowTrailer\n");
    ASSERT_NE(block, std::string::npos) << saved;
    EXPECT_NE(saved.substr(block, saved.find("END", block) - block).find("  ATTACHED Car 0 0\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("ATTACHED", saved.find("VESSEL Decoy ")), std::string::npos) << saved;
    endSimulation();

    writeFile("Scenarios/towing.scn", saved);
    sim().load(host::Scenario::load(root() + "/Scenarios/towing.scn"));
    host::Vessel& car2 = *sim().find("Car");
    host::Vessel* trailer2 = sim().find("Trailer");
    host::Vessel* decoy2 = sim().find("Decoy");
    ASSERT_TRUE(trailer2 && decoy2);
    ASSERT_LT(distance(car2, *decoy2), distance(car2, *trailer2)) << "the decoy is the nearer after the reload";
    EXPECT_EQ(towed(), "Trailer");
    ASSERT_NE(hook().mate, nullptr);
    EXPECT_EQ(hook().mate->id, "TW_4.5");
    EXPECT_EQ(decoy2->attachments[0]->mate, nullptr);
    sim().setFocus(&car2);
    const double speed = launch(); // m/s
    EXPECT_NEAR(swingOnce(0.3), 0.3 - kDt * speed * std::sin(0.3) / 4.5, 1e-12);
}

// Restored joins that Ctrl+G never makes (by a point that is not a towing
// point, or with the towed vessel out of reach) are set up here through the
// host's AttachChild after creation, and the vehicle's clbkPostCreation is
// then called again, as the host calls it after joining a scenario's
// ATTACHED lines; the real save and reload is the test above.
TEST_F(RoverkinTowing, AfterLoadingTheRestoredTowedVesselStaysHooked) {
    struct Row {
        const char* what;
        std::vector<const char*> points; // ids of the restored vessel's points for a parent
        double north;                    // m from the car
        const char* towed;               // after post-creation
        const char* by;                  // the towed vessel's point on the hook
        double length;                   // m, the one the hitch uses
    };
    const Row rows[] = {
        // what                                  points           north  towed       by        length
        {"by its towing point", {"TW_4.5"}, 30, "Restored", "TW_4.5", 4.5},
        {"also out of reach", {"TW_4.5"}, 70, "Restored", "TW_4.5", 4.5},
        {"by its towing point without length", {"TWab"}, 30, "Restored", "TWab", 1.0},
        {"by another point: re-hooked by its towing point", {"XX", "TW_4.5"}, 30, "Restored", "TW_4.5", 4.5},
        {"without towing point: the nearest instead", {"XX"}, 30, "Closer", "TW_2", 2.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        host::Vessel& car = makeCar();
        trailer("Closer", "TW_2", 20);
        host::Vessel& restored = place("Restored", "Trailer", r.north);
        for (const char* id : r.points)
            restored.object->CreateAttachment(true, VECTOR3{0, 0, 2}, VECTOR3{0, 0, 1}, VECTOR3{0, 1, 0}, id);
        ASSERT_TRUE(car.object->AttachChild(restored.object->GetHandle(), car.attachments[0].get(),
                                            restored.object->GetAttachmentHandle(true, 0)));
        static_cast<VESSEL2*>(car.object)->clbkPostCreation();
        EXPECT_EQ(towed(), r.towed);
        ASSERT_NE(hook().mate, nullptr);
        EXPECT_EQ(hook().mate->id, r.by);
        const double speed = launch(); // m/s
        EXPECT_NEAR(swingOnce(0.3), 0.3 - kDt * speed * std::sin(0.3) / r.length, 1e-12);
        endSimulation();
    }
}

} // namespace
