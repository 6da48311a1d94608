// The umbilical tower's connection to the sound library, through the
// stand-in host (the path without a library is in sound_log_test.cpp): with our stand-in CorvaneSound and with
// its test variants (an entry missing, an id of 60), the connector's log
// file, and the host's preloading of the library (scenario line PRELOAD,
// `corvane run --preload`).
//
// The connector's table and log counter live as long as the tower's module
// is loaded, and the host unloads it when a simulation ends; every test
// starts with neither the module nor a sound library loaded (ctest runs each
// test in a process of its own in any case). Every test runs in its own
// temporary working directory, where the tower writes its log file.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "host_fixture.h"
#include "sound_support.h"
#include "tower_fixture.h"
#include "zellarin_ombilic.h"

namespace {

using namespace soundtest;

const char Silence[] = "\"Sound\\Zellarin\\SilenceMoteur.wav\"";

// What the stand-in records for a tower that connects with sound id `id`.
std::vector<std::string> connectionCalls(const std::string& vessel, int id) {
    std::string n = std::to_string(id);
    return {
        "GetVesselSoundID3(" + vessel + ") -> " + n,
        "ReplaceStockCVSound3(" + n + ", " + Silence + ", 10) -> 1",
        "ReplaceStockCVSound3(" + n + ", " + Silence + ", 11) -> 1",
        "SoundOption3(" + n + ", 1, 0) -> 1",
    };
}

std::string soundLine(const std::string& vessel, int id) {
    return "sound " + std::to_string(id) + ": vessel " + vessel +
           "; stock sound 10 = Sound\\Zellarin\\SilenceMoteur.wav"
           "; stock sound 11 = Sound\\Zellarin\\SilenceMoteur.wav; option 1 = 0";
}

class SoundTest : public TowerFixture {
protected:
    void SetUp() override {
        ASSERT_FALSE(loaded("ZellarinOmbilic.so")) << "the tower's module must start unloaded (a fresh counter)";
        ASSERT_FALSE(loaded("CorvaneSound.so")) << "no sound library may be loaded yet";
        TowerFixture::SetUp();
    }

    host::Vessel& tower(const std::string& name = "T") { return create(name, "ZellarinOmbilic"); }
    // The sound id the tower keeps (built without the sanitizer's check of
    // the dynamic type: the tower's type information stays in its module).
    static int soundId(const host::Vessel& v) { return static_cast<const ZellarinOmbilic*>(v.object)->SoundId(); }

    // What the preloaded library recorded: its calls, then its sound ids.
    std::vector<std::string> report() {
        return sim().preloaded().empty() ? std::vector<std::string>{} : sim().preloaded().front().report();
    }
    std::string log() { return readFile(root() + "/" + LogFile); }
    bool logExists() { return fileExists(root() + "/" + LogFile); }
};

TEST_F(SoundTest, ConnectsThenReplacesStockSoundsTenAndElevenAndSwitchesOptionOneOff) {
    sim().preload(CVSOUND_FULL);
    host::Vessel& t = tower("T");
    EXPECT_EQ(soundId(t), 0);
    std::vector<std::string> expected = connectionCalls("T", 0);
    expected.push_back(soundLine("T", 0));
    EXPECT_EQ(report(), expected);
    EXPECT_FALSE(logExists()) << log();

    // A second tower gets its own id and the same calls.
    host::Vessel& u = tower("U");
    EXPECT_EQ(soundId(u), 1);
    expected = connectionCalls("T", 0);
    for (const std::string& call : connectionCalls("U", 1))
        expected.push_back(call);
    expected.push_back(soundLine("T", 0));
    expected.push_back(soundLine("U", 1));
    EXPECT_EQ(report(), expected);
    EXPECT_FALSE(logExists()) << log();
}

TEST_F(SoundTest, GetVersionMissingHasNoEffect) {
    sim().preload(CVSOUND_NO_VERSION);
    host::Vessel& t = tower("T");
    EXPECT_EQ(soundId(t), 0);
    std::vector<std::string> expected = connectionCalls("T", 0);
    expected.push_back(soundLine("T", 0));
    EXPECT_EQ(report(), expected);
    EXPECT_FALSE(logExists()) << log();
}

TEST_F(SoundTest, WithoutGetVesselSoundID3TheTowerLogsErr03AndCallsNothing) {
    sim().preload(CVSOUND_NO_ID);
    host::Vessel& t = tower("T");
    EXPECT_EQ(soundId(t), -1);
    EXPECT_EQ(log(), LogHeader + entry(MissingGetId));
    EXPECT_TRUE(report().empty()) << report().front();
}

// A required entry missing: before GetVesselSoundID3 in the lookup order,
// after it, and together with it.
class MissingEntryTest : public SoundTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingEntryTest, LogsErr02AndCallsNothing) {
    sim().preload(GetParam());
    host::Vessel& t = tower("T");
    EXPECT_EQ(soundId(t), -1);
    EXPECT_EQ(log(), LogHeader + entry(MissingRoutines));
    EXPECT_TRUE(report().empty()) << report().front();
}

INSTANTIATE_TEST_SUITE_P(Variants, MissingEntryTest,
                         ::testing::Values(CVSOUND_NO_SET_FREQUENCY, CVSOUND_NO_REPLACE_STOCK,
                                           CVSOUND_NO_LOAD_NO_ID));

TEST_F(SoundTest, AnIdOfSixtyIsStoredButNothingIsReplacedNorSet) {
    sim().preload(CVSOUND_ID_60);
    host::Vessel& t = tower("T");
    EXPECT_EQ(soundId(t), 60);
    EXPECT_EQ(report(), (std::vector<std::string>{"GetVesselSoundID3(T) -> 60", "sound 60: vessel T"}));
    EXPECT_FALSE(logExists()) << log();
}

TEST_F(SoundTest, TheHundredAndSecondEntryAndLaterAreDropped) {
    for (int i = 0; i < 103; ++i)
        EXPECT_EQ(soundId(tower("T" + std::to_string(i))), -1);
    std::string expected = LogHeader;
    for (int i = 0; i < 101; ++i)
        expected += entry(NotLoaded);
    EXPECT_EQ(log(), expected);
}

TEST_F(SoundTest, ALogThatCannotBeWrittenCostsOnlyTheEntry) {
    // A folder where the log file should be: it can be neither opened nor made.
    ASSERT_EQ(mkdir((root() + "/" + LogFile).c_str(), 0755), 0);
    host::Vessel& t = tower("T");
    EXPECT_EQ(soundId(t), -1);
    step(0.1);
    EXPECT_EQ(t.thrusters.at(0)->level, 0.6) << "the tower works on";

    // The entry is lost, nothing else: once the file can be written, the
    // next entry gets there with the header.
    ASSERT_EQ(rmdir((root() + "/" + LogFile).c_str()), 0);
    tower("U");
    EXPECT_EQ(log(), LogHeader + entry(NotLoaded));
}

TEST_F(SoundTest, ThePreloadedLibraryStaysLoadedUntilTheSimulationEnds) {
    sim().preload("CorvaneSound"); // by name, in the modules folder
    ASSERT_EQ(sim().preloaded().size(), 1u);
    EXPECT_EQ(sim().preloaded()[0].path, CORVANE_MODULE_DIR "/Plugin/CorvaneSound.so");
    sim().preload(CVSOUND_FULL); // the same library again: kept once
    EXPECT_EQ(sim().preloaded().size(), 1u);
    tower("T");
    step(1);
    EXPECT_TRUE(loaded("CorvaneSound.so"));
    endSimulation();
    EXPECT_FALSE(loaded("CorvaneSound.so"));
    EXPECT_FALSE(loaded("ZellarinOmbilic.so"));
}

TEST_F(SoundTest, AScenarioPreloadsItsLibrariesBeforeCreatingVessels) {
    host::Scenario scn = host::Scenario::parse("; the library first or last, all the same\n"
                                               "VESSEL T ZellarinOmbilic\nEND\n"
                                               "PRELOAD CorvaneSound\n",
                                               "pad.scn");
    ASSERT_EQ(scn.preloads.size(), 1u);
    EXPECT_EQ(scn.preloads[0].library, "CorvaneSound");
    sim().load(scn);
    EXPECT_EQ(soundId(*sim().find("T")), 0);
    EXPECT_EQ(report().front(), "GetVesselSoundID3(T) -> 0");
    EXPECT_FALSE(logExists()) << log();
    // A saved scenario keeps its PRELOAD lines (not the command line's).
    sim().preload(CVSOUND_NO_VERSION);
    std::string saved = sim().save();
    EXPECT_NE(saved.find("\nPRELOAD CorvaneSound\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("PRELOAD /"), std::string::npos) << saved;
}

TEST_F(SoundTest, APreloadThatCannotBeFoundOrReadStopsTheLoad) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"PRELOAD\n", "pad.scn:1: expected 'PRELOAD library'"},
        {"PRELOAD A B\n", "pad.scn:1: expected 'PRELOAD library'"},
        {"\nPRELOAD NoSuchLibrary\n", "pad.scn:2: PRELOAD: library 'NoSuchLibrary' not found (looked for "},
        {"PRELOAD ./nothing/here.so\n", "pad.scn:1: PRELOAD: library './nothing/here.so' not found"},
        {"PRELOAD Config/ZellarinOmbilic.cfg\n",
         "pad.scn:1: PRELOAD: library 'Config/ZellarinOmbilic.cfg' cannot be loaded: "},
    };
    for (const Case& c : cases) {
        try {
            sim().load(host::Scenario::parse(c.text, "pad.scn"));
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const host::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.text << e.what();
        }
    }
    EXPECT_TRUE(sim().preloaded().empty());
}

// --- The corvane command ------------------------------------------------------

using Result = CommandResult;

class SoundCommandTest : public SoundTest {
protected:
    Result corvane(const std::string& arguments) { return runCorvane(arguments); }
    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(SoundCommandTest, TheLaunchPadExamplePreloadsTheLibraryAndShowsWhatItRecorded) {
    Result r = corvane("run '" CORVANE_SOURCE_DIR "/examples/Scenarios/launchpad.scn' --time 0.1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "  library CorvaneSound (")) << r.out;
    for (const std::string& call : connectionCalls("Tower", 0))
        EXPECT_TRUE(contains(r.out, "\n    " + call + "\n")) << call << " missing from\n" << r.out;
    EXPECT_TRUE(contains(r.out, "\n    " + soundLine("Tower", 0) + "\n")) << r.out;
    EXPECT_FALSE(logExists()) << log();
}

TEST_F(SoundCommandTest, PreloadOptionOrNoLibraryAtAll) {
    writeFile("Scenarios/pad.scn", "VESSEL Tower ZellarinOmbilic\nEND\n");
    const std::string run = "run Scenarios/pad.scn --time 0.1 --modules '" CORVANE_MODULE_DIR "'";

    Result r = corvane(run);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(contains(r.out, "library")) << r.out;
    EXPECT_EQ(log(), LogHeader + entry(NotLoaded));

    // By name in the modules folder, or by path; given twice, kept once.
    r = corvane(run + " --preload CorvaneSound --preload '" CVSOUND_FULL "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "  library CorvaneSound (" CORVANE_MODULE_DIR "/Plugin/CorvaneSound.so):\n"
                                "    GetVesselSoundID3(Tower) -> 0\n"))
        << r.out;
    size_t libraries = 0;
    for (size_t at = r.out.find("  library "); at != std::string::npos; at = r.out.find("  library ", at + 1))
        ++libraries;
    EXPECT_EQ(libraries, 1u) << r.out;
    EXPECT_EQ(log(), LogHeader + entry(NotLoaded)) << "no new entry";

    r = corvane(run + " --preload '" CVSOUND_NO_ID "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(log(), LogHeader + entry(NotLoaded) + entry(MissingGetId));

    r = corvane(run + " --preload NoSuchLibrary");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.rfind("corvane: --preload: library 'NoSuchLibrary' not found (looked for ", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

} // namespace
