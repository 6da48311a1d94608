// The stand-in host's simulation: creation order, scenario lines, saving,
// deletion, and the errors a user sees.
#include <cmath>

#include "corvane.h"
#include "host_fixture.h"
#include "platform/linux/host_keyboard.h"

namespace {

class SimulationTest : public HostFixture {
protected:
    // A class the host provides itself (no module), with a mesh.
    void SetUp() override {
        HostFixture::SetUp();
        // Crate names no module, so the host builds the vessel from this configuration alone; the
        // mesh has three vertices and a single group, which HostClassReadsItsConfiguration counts.
        writeConfig("Crate", "", "Mass = 250\nSize = 2\nMesh = Props/Crate\n");
        writeMesh("Props/Crate", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng box\nf 1 2 3\n");
    }
    // Writes the text to Scenarios/s.scn and loads it. It returns the message of a host::Error, or
    // an empty string when the load succeeds; any other exception type passes through. Messages
    // name the file as "s.scn:LINE".
    std::string loadError(const std::string& scenarioText) {
        writeFile("Scenarios/s.scn", scenarioText);
        try {
            sim().load(host::Scenario::load(root() + "/Scenarios/s.scn"));
        } catch (const host::Error& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(SimulationTest, HostClassReadsItsConfiguration) {
    host::Vessel& v = create("C1", "Crate");
    EXPECT_EQ(v.module, nullptr);
    EXPECT_EQ(v.emptyMass, 250.0);
    EXPECT_EQ(v.size, 2.0);
    ASSERT_EQ(v.meshes.size(), 1u);
    ASSERT_NE(v.meshes[0].mesh, nullptr);
    EXPECT_EQ(v.meshes[0].mesh->groups.size(), 1u);
    ASSERT_EQ(calls("SetEmptyMass", "C1").size(), 1u);
    EXPECT_EQ(calls("SetEmptyMass", "C1")[0].args, "[250]");
}

TEST_F(SimulationTest, ScenarioStateSurvivesSaveAndReload) {
    EXPECT_EQ(loadError("BODY Moon 1737400 7.342e22\n"
                        "VESSEL C1 Crate\n  POS 12.5 -33.25\n  HEADING 370\n  ALT 1.5\n  AROT 1 2 3\nEND\n"
                        "VESSEL C2 Crate\nEND\n"
                        "FOCUS C2\n"),
              "");
    const VESSELSTATUS2 s = sim().find("C1")->status; // a copy: the vessel goes with the simulation
    EXPECT_NEAR(s.surf_lng, 12.5 * M_PI / 180, 1e-15);
    EXPECT_NEAR(s.surf_lat, -33.25 * M_PI / 180, 1e-15);
    // 370 degrees wraps to 370 - 360 = 10 degrees.
    EXPECT_NEAR(s.surf_hdg, 10 * M_PI / 180, 1e-15) << "headings wrap into 0..360";
    EXPECT_EQ(s.surf_hgt, 1.5);
    std::string saved = sim().save();

    // After this the vessels of the first load are gone, which is why s above is a copy and not a
    // reference.
    endSimulation();
    writeFile("Scenarios/again.scn", saved);
    sim().load(host::Scenario::load(root() + "/Scenarios/again.scn"));
    EXPECT_EQ(sim().body().name, "Moon");
    EXPECT_EQ(sim().focus()->name, "C2");
    const VESSELSTATUS2& r = sim().find("C1")->status;
    EXPECT_NEAR(r.surf_lng, s.surf_lng, 1e-15);
    EXPECT_NEAR(r.surf_lat, s.surf_lat, 1e-15);
    EXPECT_NEAR(r.surf_hdg, s.surf_hdg, 1e-15);
    EXPECT_NEAR(r.arot.z, 3 * M_PI / 180, 1e-15);
    // Saving the reloaded state gives the same text, so a save and a load lose nothing that the
    // save writes.
    EXPECT_EQ(sim().save(), saved) << "a second save writes the same text";
}

TEST_F(SimulationTest, BadInputIsReportedWithItsPlace) {
    struct Case {
        const char* scenario;
        const char* error; // the start of the message
    };
    // Each expected message starts with the file and the line of the bad item. A latitude of 95
    // gets the same message as a missing latitude.
    const Case cases[] = {
        // scenario                                                error
        {"VESSEL A Nothing\nEND\n", "s.scn:1: class 'Nothing' has no configuration"},
        {"VESSEL A Crate\n  POS 1\nEND\n", "s.scn:2: expected 'POS longitude latitude'"},
        {"VESSEL A Crate\n  POS 1 95\nEND\n", "s.scn:2: expected 'POS longitude latitude'"},
        {"VESSEL A Crate\n  ALT high\nEND\n", "s.scn:2: expected 'ALT metres'"},
        {"VESSEL A Ghost\nEND\n", "module 'NoSuchModule' not found"},
        {"VESSEL A Broken\nEND\n", "Config/Broken.cfg:1: 'Mass' is not a finite number"},
    };
    // Ghost names a module that cannot be found. Broken's Mass is not a number, so that error
    // names the configuration file and not the scenario.
    writeConfig("Ghost", "NoSuchModule");
    writeConfig("Broken", "", "Mass = heavy\n");
    for (const Case& c : cases) {
        std::string error = loadError(c.scenario);
        // The test uses find and not equality, because each case gives only the start of the
        // message.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        // Ends the simulation so that the next case loads without vessel A from the case before.
        endSimulation();
    }
}

TEST_F(SimulationTest, UnknownItemsAreWarnedAboutAndIgnored) {
    // An unknown item is not an error: the load succeeds, and the item leaves exactly one warning
    // that gives its place.
    EXPECT_EQ(loadError("VESSEL A Crate\n  SPARKLE 3\nEND\n"), "");
    ASSERT_EQ(sim().warnings.size(), 1u);
    EXPECT_NE(sim().warnings[0].find("s.scn:2: vessel 'A': unknown item 'SPARKLE' ignored"), std::string::npos)
        << sim().warnings[0];
}

TEST_F(SimulationTest, DeletionWaitsForTheEndOfTheFrame) {
    host::Vessel& a = create("A", "Crate");
    create("B", "Crate");
    // Deletion only marks the vessel; it stays a valid vessel until the current frame ends.
    EXPECT_TRUE(cvapiDeleteVessel(&a));
    EXPECT_TRUE(cvapiIsVessel(&a)) << "still there until the frame ends";
    EXPECT_EQ(sim().vesselCount(), 2u);
    sim().frame();
    EXPECT_FALSE(cvapiIsVessel(&a));
    EXPECT_EQ(sim().vesselCount(), 1u);
    EXPECT_EQ(cvapiGetVesselByName("A"), nullptr);
    // A null vessel cannot be deleted, and the call reports false.
    EXPECT_FALSE(cvapiDeleteVessel(nullptr));
}

TEST_F(SimulationTest, StepAndTime) {
    // The step is dt times warp: 0.05 * 4 = 0.2 s. One second is then five steps, and the 1e-12
    // tolerance absorbs the rounding of adding 0.2 five times.
    options.dt = 0.05;
    options.warp = 4;
    create("A", "Crate");
    EXPECT_DOUBLE_EQ(cvapiGetSimStep(), 0.2);
    step(1.0);
    EXPECT_NEAR(sim().time(), 1.0, 1e-12);
}

} // namespace

namespace {

// The state has bit 0x8000 while the key is held and bit 1 when it was pressed since the last
// query; each query clears the press bit.
TEST_F(SimulationTest, PhysicalKeyboardReportsHeldAndPressedSinceLastQuery) {
    // Creates the simulation before any key is set.
    sim();
    const int L = 0x4C;
    EXPECT_EQ(cvhostAsyncKeyState(L), 0);
    sim().setPhysicalKey(L, true);
    EXPECT_EQ(cvhostAsyncKeyState(L) & 0xffff, 0x8001) << "held, and pressed since the last query";
    EXPECT_EQ(cvhostAsyncKeyState(L) & 0xffff, 0x8000) << "the press is reported once";
    sim().setPhysicalKey(L, true);
    EXPECT_EQ(cvhostAsyncKeyState(L) & 0xffff, 0x8000) << "still held is no new press";
    sim().setPhysicalKey(L, false);
    EXPECT_EQ(cvhostAsyncKeyState(L), 0);
    sim().setPhysicalKey(L, true);
    sim().setPhysicalKey(L, false);
    // A press and a release between two queries leave only the press bit, 1.
    EXPECT_EQ(cvhostAsyncKeyState(L), 1) << "a press between two queries is not lost";
    EXPECT_EQ(cvhostAsyncKeyState(300), 0);
}

} // namespace
