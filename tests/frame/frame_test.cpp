// The module frame through the real plug-in boundary: libraries loaded by
// the host, their exports resolved, vessels made and destroyed.
#include <cstdio>

#include "corvane.h"
#include "host_fixture.h"

namespace {

// Formats a pointer with %p, as the probe's exit entry formats its instance handle, so the
// expected log line can be built and compared as text.
std::string pointerText(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

class FrameTest : public HostFixture {
protected:
    // Points the host's module folder at the probe libraries, so that vessel classes configured
    // with a probe module load from there.
    void SetUp() override {
        HostFixture::SetUp();
        options.modulesDir = PROBE_DIR;
    }
    // Loads a probe straight from its file name for this platform, bypassing the vessel
    // configuration path.
    host::Module* load(const std::string& name) {
        return host::Module::load(std::string(PROBE_DIR) + "/" + host::moduleFileName(name), name);
    }
    // Counts exact matches, so a line logged twice fails a test that expects 1.
    size_t count(const std::string& line) {
        size_t n = 0;
        for (const std::string& l : logLines())
            n += l == line;
        return n;
    }
};

// Which exit entry the library entry finds, and that detach calls it once.
TEST_F(FrameTest, ExitEntryIsFoundAndCalledOnceOnUnload) {
    // One row per probe build: which exit export the library has, and the log line that export
    // writes.
    struct Case {
        const char* module;
        const char* exitLine; // "" when no exit entry may run
    };
    const Case cases[] = {
        // module            exit entry called at unload
        {"ProbeExitModule", "ExitModule"},
        {"ProbeCpcExit", "cpcDLLExit"},
        {"ProbeNoExit", ""},
    };
    sim();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        // Only the lines logged after this point belong to this case, since the log keeps earlier
        // cases' lines.
        size_t before = logLines().size();
        host::Module* m = load(c.module);
        EXPECT_EQ(m->initLibCalls, 1);
        ASSERT_NE(m->registered, nullptr);
        std::string handle = pointerText(m->registered);
        // InitLib itself writes no log line, so the log must not grow at load.
        EXPECT_EQ(logLines().size(), before) << "nothing runs at load but InitLib";
        host::Module::unload(m);
        // The slice from before to the end holds exactly what unload wrote: one exit line, or
        // nothing.
        std::vector<std::string> after(logLines().begin() + before, logLines().end());
        if (c.exitLine[0]) {
            ASSERT_EQ(after.size(), 1u);
            EXPECT_EQ(after[0], std::string(c.exitLine) + " " + handle) << "called with the instance handle";
        } else {
            EXPECT_TRUE(after.empty()) << after[0];
        }
    }
}

// The second library's lookup must search only its own exports, not every loaded library.
TEST_F(FrameTest, ExitEntryIsNotTakenFromAnotherLibrary) {
    // With a library exporting ExitModule already loaded, one without an
    // exit export must still find none of its own.
    sim();
    host::Module* withExit = load("ProbeExitModule");
    host::Module* without = load("ProbeNoExit");
    size_t before = logLines().size();
    // ProbeNoExit goes first while ProbeExitModule is still loaded; nothing may be logged.
    host::Module::unload(without);
    EXPECT_EQ(logLines().size(), before);
    host::Module::unload(withExit);
    // The one extra line is ProbeExitModule's own ExitModule report.
    EXPECT_EQ(logLines().size(), before + 1);
}

// A nonzero version is kept after the first call; a zero result is asked for again each call.
TEST_F(FrameTest, VersionIsCachedUnlessZero) {
    sim();
    host::Module* dated = load("ProbeExitModule");
    host::Module* undated = load("ProbeNoExit");
    EXPECT_EQ(dated->GetModuleVersion(), 20110303);
    EXPECT_EQ(dated->GetModuleVersion(), 20110303);
    EXPECT_EQ(undated->GetModuleVersion(), 0);
    EXPECT_EQ(undated->GetModuleVersion(), 0);
    std::vector<host::JournalEntry> asked = calls("Date2Int");
    // The dated probe asks once and is then cached, and the undated one asks on both calls, so 1 +
    // 2 = 3.
    ASSERT_EQ(asked.size(), 3u) << "once for the cached date, every time for the zero one";
    EXPECT_EQ(asked[0].args, "[\"Mar 03 2011\"]");
    EXPECT_EQ(asked[1].args, "[\"not a date\"]");
    host::Module::unload(undated);
    host::Module::unload(dated);
}

TEST_F(FrameTest, TwoVesselsAreIndependentObjects) {
    writeConfig("Probe", "ProbeExitModule");
    host::Vessel& a = create("A", "Probe");
    host::Vessel& b = create("B", "Probe");
    ASSERT_NE(a.object, nullptr);
    ASSERT_NE(b.object, nullptr);
    EXPECT_NE(a.object, b.object);
    EXPECT_EQ(a.object->Version(), 1);
    EXPECT_EQ(std::string(a.object->GetName()), "A");
    // fm=1 is the flight model the probe's constructor received and logged.
    EXPECT_EQ(count("probe constructed: A fm=1"), 1u) << "flight model passed through";

    sim().destroyVessel(&a);
    // Two probes existed; destroying A leaves alive at 1, which the derived destructor logs.
    EXPECT_EQ(count("probe destroyed: A alive=1"), 1u) << "the derived destructor ran";
    EXPECT_EQ(sim().find("A"), nullptr);
    step(0.02);
    EXPECT_EQ(count("probe step: B"), 1u) << "the other vessel still runs";
    EXPECT_EQ(std::string(b.object->GetName()), "B");
}

TEST_F(FrameTest, VesselsAreDestroyedBeforeTheirModuleUnloads) {
    writeConfig("Probe", "ProbeExitModule");
    create("A", "Probe");
    std::string log = root() + "/corvane.log";
    // The simulation's end destroys vessels, then unloads the module; the
    // log file shows both in that order.
    endSimulation();
    FILE* f = std::fopen(log.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[256];
    std::vector<std::string> lines;
    while (std::fgets(line, sizeof line, f))
        lines.push_back(line);
    std::fclose(f);
    ASSERT_GE(lines.size(), 2u);
    // The exit line ends with the varying handle, so only its first 10 characters, "ExitModule",
    // are compared.
    EXPECT_EQ(lines[lines.size() - 1].substr(0, 10), "ExitModule") << lines.back();
    // alive=0 shows A was the last probe, destroyed before the module's exit entry ran.
    EXPECT_EQ(lines[lines.size() - 2], "probe destroyed: A alive=0\n");
}

TEST_F(FrameTest, LibraryWithoutCvcInitIsRefused) {
    sim();
    try {
        // ProbeNoInit exports cvcExit and GetModuleVersion but no cvcInit; the load must throw
        // host::Error rather than return.
        load("ProbeNoInit");
        FAIL() << "loaded";
    } catch (const host::Error& e) {
        EXPECT_NE(std::string(e.what()).find("has no cvcInit"), std::string::npos) << e.what();
    }
}

} // namespace
