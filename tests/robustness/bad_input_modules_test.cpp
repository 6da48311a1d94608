// Bad input and lost references through the modules: vessels deleted while
// another refers to them, a vessel whose creation fails, and scenario lines
// with numbers that are not finite or out of range.
#include <cmath>
#include <string>
#include <vector>

#include "corvane/vessel.h"
#include "host/hud/hud.h"
#include "host_fixture.h"

namespace {

class ModulesBadInput : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeMesh("Test/Car", "g body\nv -1 0 -2\nv 1 0 -2\nv 0 1 2\nf 1 2 3\n"
                              "g fr\nv 0.7 0 1.5\nv 0.8 0 1.5\nv 0.75 0.25 1.5\nf 4 5 6\n"
                              "g rr\nv 0.7 0 -1.5\nv 0.8 0 -1.5\nv 0.75 0.25 -1.5\nf 7 8 9\n");
        writeConfig("Car", "Roverkin",
                    "Mesh = Test/Car\nFront_Right_Groups = 1\nRear_Right_Groups = 2\n"
                    "Height_From_Ground = 0.5\nAcceleration = 5\nTowing_Attachment_Pos = 0 0.3 -2\n");
        writeConfig("Remote", "Roverkin", "Mesh = Test/Car\nFront_Right_Groups = 1\nListen_From = Base\n");
        writeConfig("Cam", "Watchpod");
        writeConfig("Tower", "ZellarinOmbilic");
        writeConfig("Gantry", "ZellarinPortique");
        writeConfig("Box", "");
        writeConfig("Trailer", "", "Attachment_1 = parent 0 0.3 2 0 0 1 0 1 0 TW_4\n");
        writeConfig("Rocket", "", "HostClass = LaunchVehicle\nAcceleration = 1e308\n");
    }
    // Runs frames with a key held on the focus vessel and a key event.
    void drive(double seconds) {
        sim().setKey(0x48, true); // keypad 8: throttle
        step(seconds);
        sim().setKey(0x48, false);
    }
    // The focus vessel draws its head-up display; returns the texts drawn.
    std::vector<std::string> hudTexts() {
        host::RecordingSketchpad pad;
        host::Vessel* focus = sim().focus();
        if (focus && focus->object && focus->object->Version() >= 2) {
            HUDPAINTSPEC paint{1024, 768, 512, 384, 768 / 40.0, 768 / 60};
            static_cast<VESSEL3*>(focus->object)->clbkDrawHUD(1, &paint, &pad);
        }
        std::vector<std::string> texts;
        for (const host::Op& op : pad.ops())
            if (op.kind == host::OpKind::PutText)
                texts.push_back(op.text);
        return texts;
    }
    // Ctrl+G on the focus vessel.
    void pressCtrlG() {
        sim().setKey(0x1D, true);
        sim().setKey(0x22, true);
        sim().queueKey(0x22);
        step(0.02);
        sim().setKey(0x22, false);
        sim().setKey(0x1D, false);
    }
};

} // namespace

// A vessel deleted while another refers to it: the other goes on, with the
// reference lost, and is saved without it.
TEST_F(ModulesBadInput, AVesselDeletedWhileAnotherRefersToIt) {
    struct Case {
        const char* name;
        const char* referring; // class of the vessel that refers
        std::vector<std::string> lines;
        const char* referredClass;
        const char* referredName;
    };
    const Case cases[] = {
        // name             referring  its scenario lines                        referred  name
        {"camera target", "Cam", {"POS 0 0", "TARGET Target"}, "Box", "Target"},
        {"camera target that is a camera", "Cam", {"POS 0 0", "TARGET Target"}, "Cam", "Target"},
        {"tow child", "Car", {"POS 0 0", "HEADING 0"}, "Trailer", "Target"},
        {"Listen_From vessel", "Remote", {"POS 0 0"}, "Box", "Base"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endSimulation();
        host::Vessel& referred = create(c.referredName, c.referredClass, {"POS 0 -0.00004", "HEADING 0"});
        host::Vessel& referring = create("Referring", c.referring, c.lines);
        sim().setFocus(&referring);
        pressCtrlG(); // hooks the trailer behind the car; nothing for the others
        drive(0.2);
        EXPECT_FALSE(hudTexts().empty() && std::string(c.referring) == "Car");
        if (std::string(c.referredName) == "Base") {
            sim().setFocus(&referred); // the remote keyboard acts while Base has the focus
            drive(0.2);
        }
        sim().destroyVessel(&referred);
        ASSERT_EQ(sim().find(c.referredName), nullptr);
        sim().setFocus(sim().find("Referring"));
        drive(0.2);
        hudTexts();
        pressCtrlG(); // lets go of nothing, or hooks nothing
        drive(0.2);
        const std::string saved = sim().save();
        EXPECT_NE(saved.find("VESSEL Referring"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("ATTACHED"), std::string::npos) << saved;
        // The camera keeps the name of its target, as it keeps any name of
        // no vessel.
        if (std::string(c.referring) == "Cam") {
            EXPECT_NE(saved.find("  TARGET Target\n"), std::string::npos) << saved;
        }
    }
}

// A vessel deleted by the host at the end of a frame while a camera of the
// same frame still tracks it.
TEST_F(ModulesBadInput, ACameraWhoseTargetIsDeletedInTheSameFrame) {
    host::Vessel& target = create("Target", "Box", {"POS 0 0.001"});
    host::Vessel& cam = create("Cam", "Cam", {"POS 0 0", "TARGET Target"});
    sim().setFocus(&cam);
    step(0.1);
    EXPECT_EQ(hudTexts().size(), 7u);
    target.deletePending = true;
    step(0.02);
    ASSERT_EQ(sim().find("Target"), nullptr);
    EXPECT_TRUE(hudTexts().empty()) << "only the crosshair without a target";
    step(0.1);
}

// A vessel whose creation fails leaves the simulation as it was: no vessel
// of that name, no attachment waiting for it, and the same name can be used
// again.
TEST_F(ModulesBadInput, AFailedCreationLeavesNothingBehind) {
    create("Parent", "Car", {"POS 0 0"});
    writeConfig("BadCar", "Roverkin", "Mesh = Test/Car\nEmpty_Mass = nan\n");
    struct Case {
        const char* name;
        const char* cls;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // name                         class       scenario lines
        {"bad configuration value", "BadCar", {"POS 0 0"}},
        {"bad scenario line", "Trailer", {"ATTACHED Parent 0 0", "POS nan 0"}},
        {"bad scenario line of a module", "Tower", {"POS 0 0", "HEADING inf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = sim().vesselCount();
        EXPECT_THROW(create("Failed", c.cls, c.lines), host::Error);
        EXPECT_EQ(sim().vesselCount(), before);
        EXPECT_EQ(sim().find("Failed"), nullptr);
        EXPECT_TRUE(sim().pendingAttachments.empty());
        step(0.1);
        host::Vessel& again = create("Failed", "Box");
        EXPECT_EQ(again.name, "Failed");
        sim().destroyVessel(&again);
    }
}

// Scenario values that are not finite or out of range: a vessel's state
// stays finite, and what is saved loads again.
TEST_F(ModulesBadInput, ScenarioNumbersKeepTheStateFinite) {
    struct Case {
        const char* name;
        const char* cls;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // name                        class     scenario lines
        {"host items at their limits",
         "Box",
         {"POS 1e308 -90", "HEADING -1e308", "ALT -0", "AROT 1e308 -1e308 0"}},
        {"car at 1e308", "Car", {"POS -1e308 90", "HEADING 1e308", "ALT 1e308"}},
        {"tower variables",
         "Tower",
         {"OmbHT_STATUS 99999999999", "OmbHT_PROC nan", "OmbBT_PROC inf", "OmbHF_PROC 1e400", "OmbBF_PROC -0",
          "OmbHF_STATUS -99999999999", "SAVEVAR 1e308"}},
        {"gantry variables",
         "Gantry",
         {"Bloc_PROC 1e308", "Bloc_REQUEST -1e308", "PlatH_PROC nan", "Portique_REQUEST inf", "platsat_proc -0"}},
        {"camera targets", "Cam", {"TARGET", "TARGET ", "TARGET\t\t", "target \x01\x02"}},
        // The climb rate would run past the largest number in the first
        // frame, the height in the second.
        {"launch vehicle climbing past the largest number",
         "Rocket",
         {"ALT 1.7e308", "CLIMB 1.7e308", "ENGINE 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endSimulation();
        host::Vessel& v = create("V", c.cls, c.lines);
        sim().setFocus(&v);
        step(1.0);
        for (double x : {v.status.surf_lng, v.status.surf_lat, v.status.surf_hdg, v.status.surf_hgt,
                         v.status.arot.x, v.status.arot.y, v.status.arot.z})
            EXPECT_TRUE(std::isfinite(x)) << x;
        const std::string saved = sim().save();
        EXPECT_EQ(saved.find("null"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("nan"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("inf"), std::string::npos) << saved;
        endSimulation();
        EXPECT_NO_THROW(sim().load(host::Scenario::parse(saved, "saved.scn"))) << saved;
    }
}

// A status record past a pole or beyond a turn is brought back onto the
// body by the host; a record in range is kept exactly.
TEST_F(ModulesBadInput, TheHostKeepsAVesselOnTheBody) {
    constexpr double kDeg = M_PI / 180.0;
    struct Case {
        const char* name;
        double lat, lng, hdg, arot;       // deg, given to DefSetStateEx
        double wantLat, wantLng, wantHdg; // deg, kept
    };
    const Case cases[] = {
        // name                    lat    lng   hdg   arot     kept lat  lng   hdg
        {"in range", 89.5, -179.5, 350, 300, 89.5, -179.5, 350},
        {"past the north pole", 100, 10, 0, 0, 80, -170, 180},
        {"past the south pole", -95, -170, 90, 0, -85, 10, 270},
        {"a whole turn of latitude", 400, 0, 0, 0, 40, 0, 0},
        {"a heading below 0", 10, 20, -90, 0, 10, 20, 270},
        {"a heading of a whole turn", 10, 20, 360, 0, 10, 20, 0},
        {"1e300 degrees", 1e300, 1e300, 1e300, 1e300, 1e300, 1e300, 1e300}, // only checked for range
    };
    host::Vessel& v = create("Box", "Box");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VESSELSTATUS2 s{};
        s.version = 2;
        v.object->GetStatusEx(&s);
        s.surf_lat = c.lat * kDeg;
        s.surf_lng = c.lng * kDeg;
        s.surf_hdg = c.hdg * kDeg;
        s.arot = VECTOR3{c.arot * kDeg, 0, 0};
        v.object->DefSetStateEx(&s);
        const VESSELSTATUS2& kept = v.status;
        EXPECT_LE(std::fabs(kept.surf_lat), M_PI / 2);
        EXPECT_LE(std::fabs(kept.surf_lng), M_PI);
        EXPECT_GE(kept.surf_hdg, 0.0);
        EXPECT_LT(kept.surf_hdg, 2 * M_PI);
        EXPECT_LE(std::fabs(kept.arot.x), 2 * M_PI);
        if (c.lat < 1e300) {
            EXPECT_NEAR(kept.surf_lat / kDeg, c.wantLat, 1e-9);
            EXPECT_NEAR(std::remainder(kept.surf_lng / kDeg - c.wantLng, 360.0), 0.0, 1e-9);
            EXPECT_NEAR(std::remainder(kept.surf_hdg / kDeg - c.wantHdg, 360.0), 0.0, 1e-9);
        }
    }
    // In range, the record is kept to the last bit.
    VESSELSTATUS2 s{};
    s.version = 2;
    v.object->GetStatusEx(&s);
    s.surf_lat = 0.123456789012345;
    s.surf_lng = -3.0;
    s.surf_hdg = 5.5;
    v.object->DefSetStateEx(&s);
    EXPECT_EQ(v.status.surf_lat, 0.123456789012345);
    EXPECT_EQ(v.status.surf_lng, -3.0);
    EXPECT_EQ(v.status.surf_hdg, 5.5);
}

// A vehicle driven over a pole, or at 1e308 km/h, stays on the body, and its
// saved scenario loads again.
TEST_F(ModulesBadInput, AVehicleDrivenPastThePoleStaysOnTheBody) {
    writeConfig("Fast", "Roverkin",
                "Mesh = Test/Car\nFront_Right_Groups = 1\nRear_Right_Groups = 2\nAcceleration = 1e308\n"
                "Max_Speed = 1e308\nFull_Pedal_Time = 0\n");
    writeConfig("Quick", "Roverkin",
                "Mesh = Test/Car\nFront_Right_Groups = 1\nRear_Right_Groups = 2\nAcceleration = 100\n"
                "Max_Speed = 10000\nFull_Pedal_Time = 0\n");
    struct Case {
        const char* name;
        const char* cls;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // name                     class    scenario lines
        {"at 1e308 km/h", "Fast", {"POS 0 0", "HEADING 0"}},
        {"over the north pole", "Quick", {"POS 0 89.99", "HEADING 0"}},
        {"over the south pole", "Quick", {"POS 0 -89.99", "HEADING 180"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endSimulation();
        host::Vessel& car = create("Car", c.cls, c.lines);
        sim().setFocus(&car);
        drive(3.0);
        EXPECT_LE(std::fabs(car.status.surf_lat), M_PI / 2);
        EXPECT_LE(std::fabs(car.status.surf_lng), M_PI);
        const std::string saved = sim().save();
        endSimulation();
        EXPECT_NO_THROW(sim().load(host::Scenario::parse(saved, "saved.scn"))) << saved;
    }
}

// The fuzz finding of a car whose towing hook lies 2.3e45 m behind it (the
// whole-simulation input fuzz/corpus/roverkin_config/far_hook): the trailer
// it hooks is carried round the body many times over, and must still be
// kept where a saved scenario can hold it, hooked and let go again.
TEST_F(ModulesBadInput, ATrailerOnAFarHookStaysOnTheBody) {
    writeFile("Config/FarHook.cfg",
              "Module = Roverkin\n" + sourceFileText("fuzz/corpus/roverkin_config/far_hook"));
    writeFile("Config/ExampleTrailer.cfg", sourceFileText("examples/Config/Trailer.cfg"));
    writeFile("Meshes/Roverkin/Car.obj", sourceFileText("examples/Meshes/Roverkin/Car.obj"));
    writeFile("Meshes/Roverkin/Trailer.obj", sourceFileText("examples/Meshes/Roverkin/Trailer.obj"));
    host::Vessel& trailer = create("Trailer1", "ExampleTrailer", {"POS 0 -0.00004", "HEADING 0"});
    host::Vessel& car = create("Car", "FarHook", {"POS 0 0", "HEADING 0"});
    sim().setFocus(&car);
    auto expectOnTheBody = [&](const char* when) {
        SCOPED_TRACE(when);
        const VESSELSTATUS2& s = trailer.status;
        for (double x : {s.surf_lng, s.surf_lat, s.surf_hdg, s.surf_hgt, s.arot.x, s.arot.y, s.arot.z})
            EXPECT_TRUE(std::isfinite(x)) << x;
        EXPECT_LE(std::fabs(s.surf_lat), M_PI / 2) << s.surf_lat;
        EXPECT_LE(std::fabs(s.surf_lng), M_PI) << s.surf_lng;
        EXPECT_TRUE(s.surf_hdg >= 0 && s.surf_hdg < 2 * M_PI) << s.surf_hdg;
    };
    pressCtrlG();
    ASSERT_NE(trailer.attachments[0]->mate, nullptr) << "the trailer hangs on the car";
    drive(0.3);
    expectOnTheBody("hanging on the far hook");
    const std::string hooked = sim().save();
    pressCtrlG();
    ASSERT_EQ(trailer.attachments[0]->mate, nullptr) << "let go";
    step(0.1);
    expectOnTheBody("let go");
    const std::string letGo = sim().save();
    for (const std::string& saved : {hooked, letGo}) {
        endSimulation();
        EXPECT_NO_THROW({
            sim().load(host::Scenario::parse(saved, "saved.scn"));
            step(0.1);
            sim().save();
        }) << saved;
    }
}
