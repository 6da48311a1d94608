// The umbilical tower without the sound library, on every system the
// modules are built for: each tower logs one ERR01 entry, the log gets its
// header once, when the tower creates the file, and an existing log is
// never emptied. The log is written by the module's own C runtime, so on
// Windows this is what the module library does under that runtime.
//
// Every test runs in its own working directory (the tower writes its log
// there) and starts with the tower's module unloaded, so that its entry
// counter is fresh.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "host_fixture.h"
#include "sound_support.h"
#include "tower_fixture.h"

namespace {

using namespace soundtest;

#if defined(_WIN32)
const std::string kLibrarySuffix = ".dll";
#else
const std::string kLibrarySuffix = ".so";
#endif

class SoundLogTest : public TowerFixture {
protected:
    void SetUp() override {
        ASSERT_FALSE(loaded(("ZellarinOmbilic" + kLibrarySuffix).c_str()))
            << "the tower's module must start unloaded";
        ASSERT_FALSE(loaded(("CorvaneSound" + kLibrarySuffix).c_str())) << "no sound library may be loaded yet";
        TowerFixture::SetUp();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(root() + "/" + LogFile, std::filesystem::perms::owner_all, ignored);
        TowerFixture::TearDown();
    }

    host::Vessel& tower(const std::string& name) { return create(name, "ZellarinOmbilic"); }
    // The log with its line ends made plain (the Windows runtime writes CR LF).
    std::string log() {
        std::string text = readFile(root() + "/" + LogFile);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }
};

TEST_F(SoundLogTest, WithoutTheLibraryEachTowerLogsOneErr01AndRunsOn) {
    host::Vessel& a = tower("A");
    tower("B");
    EXPECT_EQ(log(), LogHeader + entry(NotLoaded) + entry(NotLoaded));
    // The library lies in the modules folder, but the connector never loads it.
    ASSERT_TRUE(fileExists(CORVANE_MODULE_DIR "/Plugin/CorvaneSound" + kLibrarySuffix));
    EXPECT_FALSE(loaded(("CorvaneSound" + kLibrarySuffix).c_str()));
    EXPECT_TRUE(sim().preloaded().empty());
    // The tower works on: it vents from its first step (level 0.6).
    step(0.1);
    EXPECT_EQ(a.thrusters.at(0)->level, 0.6);
    EXPECT_EQ(log(), LogHeader + entry(NotLoaded) + entry(NotLoaded)) << "post-creation only";
}

// An existing log keeps what it holds and gets no second header, whether it
// has a header, none, or nothing at all. A read-only log cannot take the
// entry, but is not emptied either.
TEST_F(SoundLogTest, AnExistingLogIsNeverEmptiedAndGetsNoSecondHeader) {
    struct Row {
        const char* what;
        std::string before;
        bool readOnly;
    };
    const Row rows[] = {
        // what            content before                                                        read-only
        {"with a header", std::string(LogHeader) + entry("ERR01= from an earlier run") + "notes\n", false},
        {"without a header", "notes\n", false},
        {"empty", "", false},
        {"read-only", "notes\n", true},
    };
    for (const Row& r : rows) {
        endSimulation(); // the module unloads: a fresh entry counter
        writeFile(LogFile, r.before);
        if (r.readOnly)
            std::filesystem::permissions(root() + "/" + LogFile, std::filesystem::perms::owner_read);
        tower("T");
        const std::string after = log();
        EXPECT_EQ(after.substr(0, r.before.size()), r.before) << r.what;
        // A read-only log may still be written where the file system lets
        // the owner through (the super-user on Linux).
        if (!r.readOnly || after != r.before) {
            EXPECT_EQ(after, r.before + entry(NotLoaded)) << r.what;
        }
        std::filesystem::permissions(root() + "/" + LogFile, std::filesystem::perms::owner_all);
    }
}

} // namespace
