// The tower's sound library connector on its own: its source and the
// platform layer built into this test, the stand-in CorvaneSound and its
// variants loaded straight into the process. What the tower alone cannot
// show: the null handle, the module-wide table, the guards at their bounds,
// the log counter at its bound and entries with null texts.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform.h"
#include "sound_connector.h"
#include "sound_support.h"

namespace {

using namespace soundtest;

// The separator each log entry starts with, the same text that entry() puts first.
const std::string Rule = "--------------------------------------\n";

// Each test runs in a fresh directory under /tmp that is made the working directory, because
// WriteSoundLog writes LogFile into the current directory and log() reads it back from dir.
class ConnectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(loaded("CorvaneSound.so")) << "no sound library may be loaded yet";
        // mkdtemp rewrites the XXXXXX in place, so pattern then holds the created path; it returns
        // null on failure.
        char pattern[] = "/tmp/corvane-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        here = std::make_unique<WorkingDirectory>(dir);
        ASSERT_TRUE(here->ok());
        // Resets the module-wide table between tests: module and every address become null and
        // logCount starts at zero, which the counter tests below rely on.
        corvaneSound = CorvaneSoundEntries{}; // as the module starts
    }
    void TearDown() override {
        // The library is closed before the working directory is restored and the folder removed.
        unloadLibrary();
        here.reset();
        // Only a path with the mkdtemp prefix reaches rm -rf, so an empty dir from a failed SetUp
        // removes nothing.
        if (dir.rfind("/tmp/corvane-test-", 0) == 0)
            std::system(("rm -rf '" + dir + "'").c_str());
    }

    void loadLibrary(const char* path) {
        // RTLD_NOW resolves every symbol at load time, so a variant that cannot be bound fails
        // here, with dlerror giving the reason.
        library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    void unloadLibrary() {
        if (library)
            dlclose(library);
        // Cleared so a second unloadLibrary, as in TearDown after a test already unloaded, calls
        // dlclose only once.
        library = nullptr;
    }
    // The calls the library recorded (its report up to the sound id lines).
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        // cvhostReportLine(i) gives the i-th recorded line, or null past the end; with no library
        // loaded dlsym yields null and the result stays empty.
        auto reportLine = reinterpret_cast<const char* (*)(int)>(dlsym(library, "cvhostReportLine"));
        for (int i = 0; reportLine && reportLine(i); ++i)
            if (std::string(reportLine(i)).rfind("sound ", 0) != 0)
                out.push_back(reportLine(i));
        return out;
    }
    // Used to check that each stored address is the very symbol the library exports under that
    // name.
    void* exported(const char* name) { return dlsym(library, name); }
    std::string log() { return readFile(dir + "/" + LogFile); }
    bool logExists() { return fileExists(dir + "/" + LogFile); }

    std::string dir;
    std::unique_ptr<WorkingDirectory> here;
    void* library = nullptr;
    int vessel = 0; // its address stands for a vessel handle
};

// The null check comes before any lookup: the library is loaded, yet no address is stored and
// nothing is called.
TEST_F(ConnectorTest, ANullHandleLogsErr01AndLeavesTheTableAlone) {
    loadLibrary(CVSOUND_FULL);
    EXPECT_EQ(ConnectToCorvaneSoundDLL3(nullptr), -1);
    EXPECT_EQ(log(), LogHeader + entry(NullHandle));
    EXPECT_EQ(corvaneSound.module, nullptr);
    for (int i = 0; i < CorvaneSoundEntryCount; ++i)
        EXPECT_EQ(corvaneSound.address[i], nullptr) << CorvaneSoundEntryNames[i];
    EXPECT_TRUE(calls().empty());
}

TEST_F(ConnectorTest, ALibraryNotLoadedIsNeitherLoadedNorCalled) {
    // No library was loaded, so ERR01 is logged and the library is not loaded on the connector's
    // behalf either.
    EXPECT_EQ(ConnectToCorvaneSoundDLL3(&vessel), -1);
    EXPECT_EQ(log(), LogHeader + entry(NotLoaded));
    EXPECT_EQ(corvaneSound.module, nullptr);
    EXPECT_FALSE(loaded("CorvaneSound.so"));
    // With no address known the guarded calls are skipped.
    EXPECT_EQ(GuardedReplaceStockCVSound3(0, "x.wav", 10), 0);
    EXPECT_EQ(GuardedSoundOption3(0, 1, 0), 0);
}

TEST_F(ConnectorTest, TheElevenEntriesAreStoredAndTheLibraryGivesTheId) {
    loadLibrary(CVSOUND_FULL);
    EXPECT_EQ(ConnectToCorvaneSoundDLL3(&vessel), 0);
    EXPECT_EQ(corvaneSound.module, platform::findLoadedModule("CorvaneSound.dll"));
    EXPECT_NE(corvaneSound.module, nullptr);
    for (int i = 0; i < CorvaneSoundEntryCount; ++i) {
        EXPECT_NE(corvaneSound.address[i], nullptr) << CorvaneSoundEntryNames[i];
        // Each entry's address must equal dlsym of its name; on success GetVesselSoundID3 is the
        // only call made and no log file is created.
        EXPECT_EQ(corvaneSound.address[i], exported(CorvaneSoundEntryNames[i])) << CorvaneSoundEntryNames[i];
    }
    EXPECT_EQ(calls(), std::vector<std::string>{"GetVesselSoundID3((not a vessel)) -> 0"});
    EXPECT_FALSE(logExists());

    // A library that is gone takes its addresses with it.
    unloadLibrary();
    // Connecting again after dlclose finds no module and sets the module and every address back to
    // null.
    EXPECT_EQ(ConnectToCorvaneSoundDLL3(&vessel), -1);
    EXPECT_EQ(log(), LogHeader + entry(NotLoaded));
    EXPECT_EQ(corvaneSound.module, nullptr);
    for (int i = 0; i < CorvaneSoundEntryCount; ++i)
        EXPECT_EQ(corvaneSound.address[i], nullptr) << CorvaneSoundEntryNames[i];
}

TEST_F(ConnectorTest, AddressesFoundStayStoredWhenARequiredEntryIsMissing) {
    loadLibrary(CVSOUND_NO_SET_FREQUENCY);
    // The lookup goes on past a missing entry, so only SetFrequency's slot stays null, and ERR02
    // is logged.
    EXPECT_EQ(ConnectToCorvaneSoundDLL3(&vessel), -1);
    EXPECT_EQ(log(), LogHeader + entry(MissingRoutines));
    for (int i = 0; i < CorvaneSoundEntryCount; ++i)
        if (i == static_cast<int>(CorvaneSoundEntry::SetFrequency))
            EXPECT_EQ(corvaneSound.address[i], nullptr);
        else
            EXPECT_NE(corvaneSound.address[i], nullptr) << CorvaneSoundEntryNames[i];
    EXPECT_TRUE(calls().empty());
}

TEST_F(ConnectorTest, AddressesFoundStayStoredWhenGetVesselSoundID3IsMissing) {
    loadLibrary(CVSOUND_NO_ID);
    EXPECT_EQ(ConnectToCorvaneSoundDLL3(&vessel), -1);
    EXPECT_EQ(log(), LogHeader + entry(MissingGetId));
    for (int i = 0; i < CorvaneSoundEntryCount; ++i)
        if (i == static_cast<int>(CorvaneSoundEntry::GetVesselSoundID3))
            EXPECT_EQ(corvaneSound.address[i], nullptr);
        else
            EXPECT_NE(corvaneSound.address[i], nullptr) << CorvaneSoundEntryNames[i];
    // The stock sounds could be replaced, but the tower's id is -1.
    EXPECT_EQ(GuardedReplaceStockCVSound3(-1, "x.wav", 10), 0);
    EXPECT_TRUE(calls().empty());
}

TEST_F(ConnectorTest, ReplaceStockIsCalledOnlyForIdsZeroToFiftyNineAndAPath) {
    loadLibrary(CVSOUND_FULL);
    ASSERT_EQ(ConnectToCorvaneSoundDLL3(&vessel), 0);
    EXPECT_EQ(GuardedReplaceStockCVSound3(0, "a.wav", 10), 1);
    EXPECT_EQ(GuardedReplaceStockCVSound3(59, "b.wav", 11), 0); // called; the library knows no id 59
    EXPECT_EQ(GuardedReplaceStockCVSound3(60, "c.wav", 10), 0);
    EXPECT_EQ(GuardedReplaceStockCVSound3(-1, "d.wav", 10), 0);
    EXPECT_EQ(GuardedReplaceStockCVSound3(INT_MIN, "e.wav", 10), 0);
    EXPECT_EQ(GuardedReplaceStockCVSound3(INT_MAX, "f.wav", 10), 0);
    // A null path is never passed on, even for a valid id.
    EXPECT_EQ(GuardedReplaceStockCVSound3(0, nullptr, 10), 0);
    // The stock number is not range-checked; -5 reaches the library.
    EXPECT_EQ(GuardedReplaceStockCVSound3(0, "g.wav", -5), 0); // any stock number is passed on
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "GetVesselSoundID3((not a vessel)) -> 0",
                           "ReplaceStockCVSound3(0, \"a.wav\", 10) -> 1",
                           "ReplaceStockCVSound3(59, \"b.wav\", 11) -> 0",
                           "ReplaceStockCVSound3(0, \"g.wav\", -5) -> 0",
                       }));
}

TEST_F(ConnectorTest, SoundOptionIsCalledOnlyForOptionsOneToSeventeenAndIdsZeroToFiftyNine) {
    loadLibrary(CVSOUND_FULL);
    ASSERT_EQ(ConnectToCorvaneSoundDLL3(&vessel), 0);
    EXPECT_EQ(GuardedSoundOption3(0, 1, 0), 1);
    // 17 is the highest option passed on; 0, 18 and -1 are refused below.
    EXPECT_EQ(GuardedSoundOption3(0, 17, 1), 1);
    EXPECT_EQ(GuardedSoundOption3(0, 0, 0), 0);
    EXPECT_EQ(GuardedSoundOption3(0, 18, 0), 0);
    EXPECT_EQ(GuardedSoundOption3(0, -1, 0), 0);
    EXPECT_EQ(GuardedSoundOption3(59, 2, 0), 0); // called; the library knows no id 59
    EXPECT_EQ(GuardedSoundOption3(60, 1, 0), 0);
    EXPECT_EQ(GuardedSoundOption3(-1, 1, 0), 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "GetVesselSoundID3((not a vessel)) -> 0",
                           "SoundOption3(0, 1, 0) -> 1",
                           "SoundOption3(0, 17, 1) -> 1",
                           "SoundOption3(59, 2, 0) -> 0",
                       }));
}

TEST_F(ConnectorTest, EntriesWithNullTexts) {
    // A null text writes no line at all, while an empty text still writes its line end; traced,
    // (null, null) gives only the rule, and ("", "") gives the rule then "\n\n". All five entries
    // are counted.
    WriteSoundLog(nullptr, nullptr);
    WriteSoundLog("message", nullptr);
    WriteSoundLog(nullptr, "detail");
    WriteSoundLog("message", "detail");
    WriteSoundLog("", "");
    EXPECT_EQ(log(), LogHeader + Rule + Rule + "message\n" + Rule + "detail\n" + Rule + "message\ndetail\n" +
                         Rule + "\n\n");
    EXPECT_EQ(corvaneSound.logCount, 5);
}

TEST_F(ConnectorTest, TextsAreWrittenAsTheyAreAndNoFurtherThanATousandAndTwentyFourCharacters) {
    const std::string longText(5000, 'x');
    // The texts are written literally, not used as a format, so "%s" and "%n" appear as typed; the
    // detail is cut to 1024 characters.
    WriteSoundLog("100% %s %n", longText.c_str());
    EXPECT_EQ(log(), LogHeader + Rule + "100% %s %n\n" + std::string(1024, 'x') + "\n");
}

TEST_F(ConnectorTest, TheCounterStopsAfterAHundredAndOneEntries) {
    // Starting at 99: "a" makes 100, "b" makes 101, and "c" is dropped with the counter left at
    // 101.
    corvaneSound.logCount = 99;
    WriteSoundLog("a", "");
    WriteSoundLog("b", "");
    EXPECT_EQ(corvaneSound.logCount, 101);
    WriteSoundLog("c", "");
    EXPECT_EQ(corvaneSound.logCount, 101);
    EXPECT_EQ(log(), LogHeader + entry("a") + entry("b"));
}

TEST_F(ConnectorTest, AnEntryThatCannotBeWrittenIsLostAndNotCounted) {
    // A directory at the log's path makes the open fail; the entry is lost and logCount stays 0.
    // Once the directory is removed, the next entry creates the file and gets the header.
    ASSERT_EQ(mkdir((dir + "/" + LogFile).c_str(), 0755), 0);
    WriteSoundLog("lost", "");
    EXPECT_EQ(corvaneSound.logCount, 0);
    ASSERT_EQ(rmdir((dir + "/" + LogFile).c_str()), 0);
    WriteSoundLog("kept", "");
    EXPECT_EQ(corvaneSound.logCount, 1);
    EXPECT_EQ(log(), LogHeader + entry("kept"));
}

// The header is written only when the log file is created; an existing empty file gets the entry
// alone.
TEST_F(ConnectorTest, AnEmptyExistingLogGetsNoHeader) {
    { std::ofstream touch(dir + "/" + LogFile); }
    WriteSoundLog("m", "");
    EXPECT_EQ(log(), entry("m"));
}

} // namespace
