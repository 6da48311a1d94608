// Bad input through the `corvane` command: empty, truncated and binary
// files, very long lines, numbers that are not finite or out of range,
// huge and negative counts, long names, unknown keys, missing classes and
// modules. Each case gives the exit status docs/corvane.md documents, a
// clear message, no sanitizer report, and no half-written saved scenario.
// docs/robustness.md lists the same cases for users.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "host_fixture.h"

namespace {

using Result = CommandResult;

// Test fixture that copies the example classes and meshes into the run's tree before each test,
// and adds helpers to run the command, test for files and read them back.
class BadInput : public HostFixture {
protected:
    // The base fixture's setup runs first, and the copies are made after it.
    void SetUp() override {
        HostFixture::SetUp();
        // The example classes (configurations and meshes), under this
        // test's own tree.
        const std::string examples = std::string(CORVANE_SOURCE_DIR) + "/examples";
        // Each of the six classes is copied to Config/<class>.cfg. A missing example reads as
        // empty text, so it yields an empty configuration rather than a setup failure.
        for (const char* cls :
             {"RoverkinCar", "Watchpod", "ZellarinOmbilic", "ZellarinPortique", "Crate", "Trailer"})
            writeFile(std::string("Config/") + cls + ".cfg", slurp(examples + "/Config/" + cls + ".cfg"));
        // Meshes are named by their path without the extension, and ".obj" is added only when
        // reading the source.
        for (const char* mesh : {"Roverkin/Car", "Roverkin/Trailer", "Zellarin/Ombilic", "Zellarin/Portique"})
            writeMesh(mesh, slurp(examples + "/Meshes/" + mesh + ".obj"));
    }
    // Reads a whole file in binary mode, so NUL bytes and carriage returns are kept. A file that
    // cannot be opened gives an empty string, because streaming an empty buffer extracts nothing.
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Thin wrapper, so the tables read like the command line.
    Result corvane(const std::string& arguments) { return runCorvane(arguments); }
    // Relative to the run's root. stat succeeds for folders as well as files, so this means
    // "something is there", not "a regular file is there".
    bool exists(const std::string& relativePath) {
        struct stat st;
        return stat((root() + "/" + relativePath).c_str(), &st) == 0;
    }
    // A file the run wrote, with Windows' line ends made plain.
    std::string read(const std::string& relativePath) {
        std::string text = slurp(root() + "/" + relativePath);
#if defined(_WIN32)
        // Only carriage returns are dropped. Comparisons such as "old\n" or "  TARGET ...\n" then
        // hold on every platform.
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
#endif
        return text;
    }
};

// A case: the scenario (and optional extra files), the exit status, and a
// text the output must contain.
struct Case {
    // Shown by SCOPED_TRACE, so a failing check names its case.
    const char* name;
    // Written as Scenarios/case.scn, replacing the previous case's file.
    std::string scenario;
    // The exit status the run must end with. 0 and 1 also pick the success and failure checks in
    // run.
    int status;
    std::string expected;            // in the output ("" for nothing in particular)
    std::string extraArguments = ""; // after the scenario
};

// Builds one vessel block. Each extra line must bring its own newline, e.g. vessel("A", "Crate", "
// POS 0 0\n") gives "VESSEL A Crate\n  POS 0 0\nEND\n".
std::string vessel(const std::string& name, const std::string& cls, const std::string& lines = "") {
    return "VESSEL " + name + " " + cls + "\n" + lines + "END\n";
}

} // namespace

// Runs tables of cases and checks the common promises of a run: the
// status, the message, no sanitizer report or crash, the saved scenario
// written whole (and loading again) on success and not at all on failure,
// and one line on standard error on failure.
class BadInputCases : public BadInput {
protected:
    // Cases run one after another in the same tree, so each one first clears what the previous
    // case may have left.
    void run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The same scenario path is used for every case, which is why messages are checked
            // against "case.scn:N".
            writeFile("Scenarios/case.scn", c.scenario);
            // Removes an earlier case's save, so the existence check below reflects only this run.
            // A missing file makes std::remove fail harmlessly.
            std::remove((root() + "/saved.scn").c_str());
            // extraArguments goes last, after --save. When it is empty, the command simply ends in
            // a space.
            Result r = corvane("run Scenarios/case.scn --time 0.2 --save saved.scn " + c.extraArguments);
            // Only the first 2000 characters are printed, so a megabyte echo cannot flood the test
            // log.
            EXPECT_EQ(r.status, c.status) << r.out.substr(0, 2000);
            // An empty expected text skips the message check but not the other checks.
            if (!c.expected.empty()) {
                EXPECT_NE(r.out.find(c.expected), std::string::npos) << "expected '" << c.expected << "' in:\n"
                                                                     << r.out.substr(0, 2000);
            }
            // A sanitizer report in the output fails the case even when the status matches.
            EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << r.out.substr(0, 4000);
            // Output mentioning "terminate", as printed when a program ends abnormally, also fails
            // the case.
            EXPECT_EQ(r.out.find("terminate"), std::string::npos) << r.out.substr(0, 4000);
            // Checked both ways: a save must exist after status 0 and must be absent after any
            // other status.
            EXPECT_EQ(exists("saved.scn"), c.status == 0) << "the saved scenario is written on success only";
            // No saved.scn.part may be left beside it, whatever the status.
            EXPECT_FALSE(exists("saved.scn.part"));
            // Only status 1 has the one-line message rule; other non-zero statuses are not checked
            // here.
            if (c.status == 1) {
                // One line, "corvane: ...", of reasonable length.
                EXPECT_EQ(r.out.rfind("corvane: ", 0), 0u) << r.out.substr(0, 2000);
                // The first newline must be the last character, so the output is exactly one line
                // ending in a newline, e.g. "corvane: x\n" has its newline at index 10 of 11.
                EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out.substr(0, 2000);
                // Keeps long input out of the message. The megabyte cases must cut their echo well
                // below 400 bytes.
                EXPECT_LT(r.out.size(), 400u) << r.out.substr(0, 2000);
            }
            // A shorter run, 0.02 s, is enough to prove that the save parses and loads.
            if (c.status == 0) {
                // What was saved loads again.
                Result again = corvane("run saved.scn --time 0.02");
                // On failure, the saved text is shown next to the reload's output.
                EXPECT_EQ(again.status, 0) << read("saved.scn").substr(0, 2000) << "\n"
                                           << again.out.substr(0, 2000);
            }
        }
    }
};

// Malformed scenario text: the parser must report the file and line, while harmless oddities such
// as an unknown item inside a vessel block are only reported and the run still succeeds.
TEST_F(BadInputCases, ScenarioFiles) {
    // 1 << 20 is 1048576 characters, with no newline, so each use is a single megabyte line.
    const std::string mega(1 << 20, 'x');
    std::string binary = "VESSEL A Crate\n";
    // Byte 10 is a newline, so the 256 bytes also split into more than one line.
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    // Bytes 0x80 to 0xFF only, 128 of them with no NUL and no newline. The whole string is one
    // line, and the message must show the first bytes escaped as \x80\x81.
    std::string highBytes;
    for (int i = 0x80; i < 0x100; ++i)
        highBytes += static_cast<char>(i);
    // Each brace is a Case, and extraArguments keeps its default "".
    run({
        // name                       scenario                                        status expected
        {"empty file", "", 0, "0 vessels"},
        {"comments only", "; nothing\n# at all\n\n", 0, "0 vessels"},
        {"truncated block", "VESSEL A Crate\n  POS 0 0\n", 1, "case.scn:1: the block of vessel 'A' has no END"},
        {"truncated line", "VESSEL A Crate\n  POS 0", 1, "case.scn:1: the block of vessel 'A' has no END"},
        {"truncated item", "VESSEL A Crate\n  POS 0\nEND", 1, "case.scn:2: expected 'POS longitude latitude'"},
        {"binary with NUL", binary, 1, "case.scn:2: binary data in a scenario line"},
        {"binary without NUL", highBytes + "\n", 1, "case.scn:1: unknown item '\\x80\\x81"},
        {"megabyte description", "DESCRIPTION " + mega + "\n" + vessel("A", "Crate"), 0, "1 vessel"},
        {"megabyte unknown item", vessel("A", "Crate", "  " + mega + "\n"), 0, "unknown item 'xxxx"},
        {"megabyte top-level item", mega + "\n", 1, "case.scn:1: unknown item 'xxxx"},
        {"megabyte vessel name", vessel(mega, "Crate"), 0, "1 vessel"},
        {"unknown top-level item", "WEATHER rain\n", 1, "case.scn:1: unknown item 'WEATHER'"},
        {"unknown vessel item", vessel("A", "Crate", "  COLOUR red\n"), 0,
         "vessel 'A': unknown item 'COLOUR' ignored"},
        {"END without VESSEL", "END\n", 1, "case.scn:1: END without VESSEL"},
        {"VESSEL inside a block", "VESSEL A Crate\nVESSEL B Crate\nEND\n", 1,
         "case.scn:2: VESSEL inside the block"},
        {"second vessel of a name", vessel("A", "Crate") + vessel("A", "Crate"), 1, "a second vessel named 'A'"},
        {"FOCUS on no vessel", "FOCUS Nobody\n" + vessel("A", "Crate"), 1, "FOCUS names no vessel"},
    });
}

// Numeric items in scenarios: nan, inf, and 1e400 (beyond the largest double) are rejected with
// the item's expected form. Signed zero and 1e308 load and run, but range rules such as latitude
// within ±90 still apply.
TEST_F(BadInputCases, Numbers) {
    // The saved-variable cases must succeed even with nan and an over-long status, so the module
    // accepts them and what it saves reloads.
    run({
        // name                    scenario                                               status expected
        {"POS nan", vessel("A", "Crate", "  POS nan 0\n"), 1, "case.scn:2: expected 'POS longitude latitude'"},
        {"POS inf", vessel("A", "Crate", "  POS 0 inf\n"), 1, "case.scn:2: expected 'POS"},
        {"POS -0", vessel("A", "Crate", "  POS -0 -0\n"), 0, ""},
        {"POS 1e308", vessel("A", "Crate", "  POS 1e308 0\n"), 0, ""},
        {"POS 1e308 of a car", vessel("A", "RoverkinCar", "  POS 1e308 0\n"), 0, ""},
        {"POS 1e400", vessel("A", "Crate", "  POS 1e400 0\n"), 1, "case.scn:2: expected 'POS"},
        {"POS latitude 91", vessel("A", "Crate", "  POS 0 91\n"), 1, "latitude within +-90"},
        {"HEADING inf", vessel("A", "Crate", "  HEADING inf\n"), 1, "case.scn:2: expected 'HEADING degrees'"},
        {"HEADING 1e308", vessel("A", "Crate", "  HEADING 1e308\n"), 0, ""},
        {"HEADING -0", vessel("A", "Crate", "  HEADING -0\n"), 0, ""},
        {"ALT nan", vessel("A", "Crate", "  ALT nan\n"), 1, "case.scn:2: expected 'ALT metres'"},
        {"ALT 1e308", vessel("A", "Crate", "  ALT 1e308\n"), 0, ""},
        {"AROT inf", vessel("A", "Crate", "  AROT 0 inf 0\n"), 1, "expected 'AROT a b c'"},
        {"BODY radius nan", "BODY Earth nan 5.972e24\n", 1, "case.scn:1: expected 'BODY name radius-in-m"},
        {"BODY radius -0", "BODY Earth -0 5.972e24\n", 1, "with positive numbers"},
        {"BODY mass 1e308", "BODY Earth 6371000 1e308\n" + vessel("A", "Crate"), 0, ""},
        {"LOCALTIME inf", "LOCALTIME inf\n", 1, "expected 'LOCALTIME hours'"},
        {"TERRAIN amplitude nan", "TERRAIN hills nan 200 0 0\n", 1, "expected 'TERRAIN hills"},
        {"TERRAIN grade 1e308", "TERRAIN slope 1e308 0 0 0\n", 1, "|grade| <= 10"},
        {"ATTACHED negative point", vessel("A", "Trailer", "  ATTACHED B -1 0\n"), 1, "expected 'ATTACHED parent"},
        {"ATTACHED missing parent", vessel("A", "Trailer", "  ATTACHED Nobody 0 0\n"), 1,
         "ATTACHED: no vessel named 'Nobody'"},
        {"saved variable nan", vessel("T", "ZellarinOmbilic", "  OmbHT_PROC nan\n  OmbHT_STATUS -99999999999\n"),
         0, ""},
        {"saved variable 1e308", vessel("G", "ZellarinPortique", "  Bloc_PROC 1e308\n  Bloc_REQUEST -0\n"), 0, ""},
    });
}

TEST_F(BadInputCases, ConfigurationValues) {
    // Unlike Case, there is no extra-arguments field, since every run uses the same command.
    struct ConfigCase {
        const char* name;
        std::string body; // the configuration after "Module = Roverkin" and "Mesh = Roverkin/Car"
        int status;
        std::string expected; // in the output or the log
    };
    // The binary and NUL bodies give their lengths, 12 and 11, to the string constructor, so the
    // embedded \0 is kept instead of ending the text.
    const ConfigCase cases[] = {
        // name                    configuration                         status expected (output or log)
        {"Empty_Mass nan", "Empty_Mass = nan\n", 1, "Test.cfg:3: 'Empty_Mass' is not a finite number: 'nan'"},
        {"Empty_Mass inf", "Empty_Mass = inf\n", 1, "'Empty_Mass' is not a finite number: 'inf'"},
        {"Empty_Mass -0", "Empty_Mass = -0\n", 0, ""},
        {"Empty_Mass 1e308", "Empty_Mass = 1e308\n", 0, ""},
        {"Max_Speed 1e308", "Max_Speed = 1e308\nAcceleration = 1e308\n", 0, ""},
        {"Cockpit_Pos nan", "Cockpit_Pos = 0 nan 0\n", 1, "'Cockpit_Pos' is not three numbers: '0 nan 0'"},
        {"Is_Motorcycle maybe", "Is_Motorcycle = maybe\n", 1, "'Is_Motorcycle' is not TRUE or FALSE"},
        {"Middle_Axles_N 1000000000", "Middle_Axles_N = 1000000000\n", 0,
         "Car: Middle_Axles_N 1000000000 above the limit of 64, cut"},
        {"Middle_Axles_N -3", "Middle_Axles_N = -3\n", 0, ""},
        {"Middle_Axles_N beyond int", "Middle_Axles_N = 99999999999\n", 1,
         "'Middle_Axles_N' is not a whole number"},
        {"negative group indices", "Rear_Right_Groups = -1 -2147483648 99999999999\n", 0, ""},
        {"group list of a megabyte", "Front_Right_Groups = " + std::string(1 << 20, '7') + "\n", 0,
         "Car: Front_Right_Groups longer than 511 characters, cut"},
        {"unknown key", "Wings = 2\n", 0, ""},
        {"binary value", std::string("Mesh2 = \x01\x02\xff\n", 12), 0, ""},
        {"key given twice", "Brake = 1\nBrake = 2\n", 1, "Test.cfg:4: 'Brake' given twice (first on line 3)"},
        {"line without '='", "Brake 1\n", 1, "Test.cfg:3: expected 'Key = value'"},
        {"NUL in a line", std::string("Brake = 1\0\n", 11), 1, "Test.cfg:3: binary data in a configuration line"},
    };
    // One vessel of class Test at POS 0 0, shared by all cases, so only Config/Test.cfg changes
    // between them.
    writeFile("Scenarios/case.scn", vessel("Car", "Test", "  POS 0 0\n"));
    // Keys at 0, 0.05 and 0.1 s drive the car during the 0.2 s run, so the configured values are
    // exercised and not just parsed.
    writeFile("keys.txt", "0 hold Numpad8\n0.05 press Ctrl+L\n0.1 hold Numpad4\n");
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The module and mesh lines come first in every case, and the body's keys follow.
        writeFile("Config/Test.cfg", "Module = Roverkin\nMesh = Roverkin/Car\n" + c.body);
        // Clears the previous case's save before the existence check.
        std::remove((root() + "/saved.scn").c_str());
        // The log is written so that messages that go only to the log can be found.
        Result r = corvane("run Scenarios/case.scn --time 0.2 --save saved.scn --keys keys.txt --log corvane.log");
        EXPECT_EQ(r.status, c.status) << r.out.substr(0, 2000);
        // An expected text may be in either the output or the log. A log that was never written
        // reads as empty.
        std::string both = r.out + read("corvane.log");
        if (!c.expected.empty()) {
            EXPECT_NE(both.find(c.expected), std::string::npos) << both.substr(0, 3000);
        }
        EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << r.out.substr(0, 4000);
        // Only the save rule is checked here; the one-line message rule of run is not.
        EXPECT_EQ(exists("saved.scn"), c.status == 0);
    }
}

TEST_F(BadInputCases, Names) {
    // Names of 255, 256 and 10000 characters everywhere a name is stored.
    // The host keeps vessel names whole; the modules keep at most 255
    // characters of a name (TARGET, Listen_From, Mesh) and log the cut. A
    // class name is a file name: one of more than 251 characters
    // ("NAME.cfg" longer than 255) has no configuration file.
    const std::string n255(255, 'n'), n256(256, 'n'), n10000(10000, 'n');
    // The class-name case expects the name in the message cut to 64 characters followed by "...".
    run({
        // name                  scenario                                                status expected
        {"vessel name 255", vessel(n255, "Crate"), 0, "1 vessel"},
        {"vessel name 256", vessel(n256, "Crate"), 0, "1 vessel"},
        {"vessel name 10000", vessel(n10000, "RoverkinCar"), 0, "1 vessel"},
        {"class name 255", vessel("A", n255), 1, "class '" + std::string(64, 'n') + "...' has no configuration"},
        {"class name 10000", vessel("A", n10000), 1, "has no configuration"},
        {"TARGET 255", vessel("Cam", "Watchpod", "  TARGET " + n255 + "\n"), 0, ""},
        {"TARGET 256", vessel("Cam", "Watchpod", "  TARGET " + n256 + "\n"), 0, ""},
        {"TARGET 10000", vessel("Cam", "Watchpod", "  TARGET " + n10000 + "\n"), 0, ""},
        {"FOCUS 10000", "FOCUS " + n10000 + "\n" + vessel(n10000, "Crate"), 0, "focus " + n10000},
        {"ATTACHED parent 10000", vessel("T", "Trailer", "  ATTACHED " + n10000 + " 0 0\n"), 1,
         "ATTACHED: no vessel named"},
    });
    // The saved TARGET keeps the first 255 characters.
    writeFile("Scenarios/case.scn", vessel("Cam", "Watchpod", "  TARGET " + n10000 + "\n"));
    // ASSERT stops the test if this run fails, since the next check reads its save.
    ASSERT_EQ(corvane("run Scenarios/case.scn --time 0.02 --save saved.scn").status, 0);
    // A 10000-character TARGET is saved as exactly 255 characters, with the newline directly after
    // it.
    EXPECT_NE(read("saved.scn").find("  TARGET " + n255 + "\n"), std::string::npos);

    // Each case sets one key of the car's configuration and gives a text the log must contain.
    struct ConfigName {
        const char* name;
        const char* key;
        std::string value;
        std::string logged; // in the log
    };
    // Names of 256 and 10000 characters log the cut, then use the first 255. Module has no logged
    // text, since its run must fail instead.
    const ConfigName configs[] = {
        // name                key            value   logged
        {"Listen_From 255", "Listen_From", n255, "Car: Listening From: " + n255 + "\n"},
        {"Listen_From 256", "Listen_From", n256, "Car: Listen_From longer than 255 characters, cut"},
        {"Listen_From 10000", "Listen_From", n10000, "Car: Listening From: " + n255 + "\n"},
        {"Mesh 255", "Mesh", n255, "Car: Meshname:" + n255 + "\n"},
        {"Mesh 256", "Mesh", n256, "Car: Mesh longer than 255 characters, cut"},
        {"Mesh 10000", "Mesh", n10000, "Car: Meshname:" + n255 + "\n"},
        {"Module 10000", "Module", n10000, ""},
    };
    // A second vessel, Crate1, exists so the key script can move the focus.
    writeFile("Scenarios/case.scn", vessel("Car", "Test") + vessel("Crate1", "Crate"));
    // Focus moves to Crate1 at time 0 before Numpad8 is held.
    writeFile("keys.txt", "0 focus Crate1\n0 hold Numpad8\n");
    for (const ConfigName& c : configs) {
        SCOPED_TRACE(c.name);
        // A Module case writes only its own line. Every other case puts "Module = Roverkin" before
        // its key.
        const bool module = std::string(c.key) == "Module";
        writeFile("Config/Test.cfg",
                  (module ? "" : "Module = Roverkin\n") + std::string(c.key) + " = " + c.value + "\n");
        // No --save here, so only the status, log and message are checked.
        Result r = corvane("run Scenarios/case.scn --time 0.2 --keys keys.txt --log corvane.log");
        // Only the over-long module name fails the run. Every over-long Listen_From or Mesh is cut
        // and the run goes on.
        EXPECT_EQ(r.status, module ? 1 : 0) << r.out.substr(0, 2000);
        if (!c.logged.empty()) {
            EXPECT_NE(read("corvane.log").find(c.logged), std::string::npos)
                << read("corvane.log").substr(0, 3000);
        }
        if (module) {
            // The failure must say the module was not found.
            EXPECT_NE(r.out.find("not found"), std::string::npos) << r.out.substr(0, 500);
        }
    }
}

// Classes whose configuration or module cannot be used. These fail with status 1, while an empty
// configuration or a Roverkin class without a mesh still runs.
TEST_F(BadInputCases, ClassesAndModules) {
    writeConfig("Ghost", "NoSuchModule");
    writeConfig("NoInit", "ProbeNoInit");
    // A module name with a relative path must be refused as not a plain name, even if the file it
    // points to exists.
    writeConfig("Elsewhere", "../tests/frame/Modules/ProbeNoInit");
    writeConfig("BadHost", "", "HostClass = Spaceship\n");
    writeConfig("BadPoint", "", "Attachment_1 = parent 0 0 nan 0 0 1 0 1 0 TW\n");
    // Empty.cfg has no Module line at all, and EmptyRover.cfg has only one.
    writeFile("Config/Empty.cfg", "");
    writeFile("Config/EmptyRover.cfg", "Module = Roverkin\n");
    // The fourth field holds --modules options. Their folders are macros joined to the quotes by
    // literal concatenation, so they must expand to string literals.
    run({
        // name                       scenario                             status expected
        {"missing class", vessel("A", "Nothing"), 1, "case.scn:1: class 'Nothing' has no configuration"},
        {"missing module", vessel("A", "Ghost"), 1, "case.scn:1: class 'Ghost': module 'NoSuchModule' not found"},
        {"module without cvcInit", vessel("A", "NoInit"), 1, "has no cvcInit", "--modules '" PROBE_DIR "'"},
        {"module outside the modules folder", vessel("A", "Elsewhere"), 1,
         "module name '../tests/frame/Modules/ProbeNoInit' is not a plain name",
         "--modules '" CORVANE_BINARY_DIR "/Modules'"},
        {"unknown host class", vessel("A", "BadHost"), 1, "unknown HostClass 'Spaceship'"},
        {"bad attachment line", vessel("A", "BadPoint"), 1, "'Attachment_1' is not 'parent|child"},
        {"empty configuration", vessel("A", "Empty"), 0, "host class"},
        {"Roverkin without a mesh", vessel("A", "EmptyRover"), 0, "module Roverkin"},
    });
}

// Broken mesh files never fail the run. Each case exits 0, and either prints its warning or prints
// no warning at all.
TEST_F(BadInputCases, MeshFiles) {
    // All 256 byte values, including NUL and newline, as a mesh that must load without a warning.
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    struct MeshCase {
        const char* name;
        std::string obj;
        std::string warning; // "" when the mesh loads
    };
    // Examples: "f 1 2 3" with one vertex gives index 2 out of range, and 99999999999 is above the
    // largest int, 2147483647.
    const MeshCase cases[] = {
        // name                   mesh file                             warning
        {"empty mesh", "", ""},
        {"binary mesh", binary, ""},
        {"truncated vertex", "v 0 0\n", "Test.obj:1: a vertex needs three numbers"},
        {"face beyond the vertices", "v 0 0 0\nf 1 2 3\n", "vertex index 2 out of range"},
        {"vertex nan", "v nan 0 0\n", "a vertex needs three numbers"},
        {"vertex 1e308", "v 1e308 -1e308 0\nv 0 0 0\nv 1 1 1\ng a\nf 1 2 3\n", ""},
        {"negative index beyond", "v 0 0 0\nf -1 -2 -3\n", "out of range"},
        {"index beyond int", "v 0 0 0\nf 1 1 99999999999\n", "bad vertex index '99999999999'"},
        {"megabyte line", "# " + std::string(1 << 20, 'x') + "\nv 0 0 0\n", ""},
    };
    // The group lists name mesh groups 0 to 3, which the broken meshes may not have.
    writeFile("Config/Test.cfg",
              "Module = Roverkin\nMesh = Test\nFront_Right_Groups = 0 1 2\nRear_Right_Groups = 3\n");
    writeFile("Scenarios/case.scn", vessel("Car", "Test"));
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces Meshes/Test.obj, so each case starts from its own mesh.
        writeMesh("Test", c.obj);
        // The same save path is reused without being removed, because this table checks only
        // status and output.
        Result r = corvane("run Scenarios/case.scn --time 0.1 --save saved.scn");
        EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
        // With no expected warning, the word "warning" must not appear anywhere in the output.
        if (c.warning.empty()) {
            EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out.substr(0, 2000);
        } else {
            EXPECT_NE(r.out.find(c.warning), std::string::npos) << r.out.substr(0, 2000);
        }
        EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << r.out.substr(0, 4000);
    }
}

// Malformed key scripts: bad times, keys and actions fail with the script's file and line, while
// actions that find nothing to act on are only reported.
TEST_F(BadInputCases, KeyScripts) {
    // A car and a camera, so focus, engine and type actions have targets.
    writeFile("Scenarios/case.scn", vessel("Car", "RoverkinCar") + vessel("Cam", "Watchpod"));
    struct KeyCase {
        const char* name;
        std::string script;
        int status;
        std::string expected;
    };
    // The explicit length 11 is "0 hold " plus three bytes and a newline. The message must show
    // those bytes escaped.
    std::string binary("0 hold \x01\x02\xff\n", 11);
    const KeyCase cases[] = {
        // name                script                               status expected
        {"empty script", "", 0, ""},
        {"time nan", "nan hold Up\n", 1, "keys.txt:1: expected 'SECONDS ACTION ...'"},
        {"time inf", "inf hold Up\n", 1, "keys.txt:1: expected 'SECONDS ACTION ...'"},
        {"time -0", "-0 hold Up\n", 0, ""},
        {"time 1e308", "1e308 hold Up\n", 0, ""},
        {"times out of order", "1 hold Up\n0 release Up\n", 1, "keys.txt:2: actions must be in time order"},
        {"engine level inf", "0 engine Car inf\n", 1, "expected 'engine VESSEL LEVEL' with 0 <= LEVEL <= 1"},
        {"unknown key", "0 hold Hyper\n", 1, "keys.txt:1: unknown key 'Hyper'"},
        {"binary key", binary, 1, "unknown key '\\x01\\x02\\xff'"},
        {"unknown action", "0 jump\n", 1, "unknown action 'jump'"},
        {"megabyte text", "0 focus Cam\n0 press Ctrl+R\n0.1 type " + std::string(1 << 20, 'T') + "\n", 0, ""},
        {"focus on no vessel", "0 focus Nobody\n", 0, "focus: no vessel named 'Nobody'"},
        {"type without a box", "0 type Car\n", 0, "type: no input box is open"},
        {"truncated line", "0.5\n", 1, "keys.txt:1: expected 'SECONDS ACTION ...'"},
    };
    // Each case rewrites keys.txt and runs the same scenario without a save.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("keys.txt", c.script);
        Result r = corvane("run Scenarios/case.scn --time 0.2 --keys keys.txt");
        EXPECT_EQ(r.status, c.status) << r.out.substr(0, 2000);
        if (!c.expected.empty()) {
            EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out.substr(0, 2000);
        }
        EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << r.out.substr(0, 4000);
        // Applies to every case. The megabyte typed text must not be echoed into the output.
        EXPECT_LT(r.out.size(), 4000u) << "no megabyte echoed";
    }
}

// Bad option values end with status 2 and file problems with status 1. A saved.scn already there
// stays untouched in every case.
TEST_F(BadInputCases, CommandLineAndOutputFiles) {
    writeFile("Scenarios/case.scn", vessel("A", "Crate"));
    // Written once, before all cases, so each case must leave it byte for byte.
    writeFile("saved.scn", "old\n");
    struct CommandCase {
        const char* name;
        std::string arguments; // after "run Scenarios/case.scn"
        int status;
    };
    // The 64 kB viewport is built only off Windows, per the comment inside the table.
    const CommandCase cases[] = {
        // name                          arguments                                         status
        {"time nan", "--time nan --save saved.scn", 2},
        {"time -1", "--time -1 --save saved.scn", 2},
        {"dt nan", "--dt nan --save saved.scn", 2},
        {"warp nan", "--warp nan --save saved.scn", 2},
        {"hud-at nan", "--hud-at nan --save saved.scn", 2},
        {"trace every -1", "--trace-every -1 --save saved.scn", 2},
        {"viewport 0x0", "--viewport 0x0 --save saved.scn", 2},
#if !defined(_WIN32) // cmd.exe, which runs the command there, takes at most 8191 characters
        {"viewport of 64 kB", "--viewport " + std::string(1 << 16, '9') + "x1 --save saved.scn", 2},
#endif
        {"save into a missing folder", "--save no/such/folder/out.scn", 1},
        {"journal into a missing folder", "--journal no/such/folder/j.jsonl --save saved.scn", 1},
        {"log into a missing folder", "--log no/such/folder/corvane.log --save saved.scn", 1},
        {"missing key script", "--keys missing.keys --save saved.scn", 1},
        {"key script that is a folder", "--keys Scenarios --save saved.scn", 1},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No save is removed between cases, since none may write one.
        Result r = corvane("run Scenarios/case.scn " + c.arguments);
        EXPECT_EQ(r.status, c.status) << r.out.substr(0, 2000);
        // Bounds the output even for the 64 kB argument, so the value is not echoed whole.
        EXPECT_LT(r.out.size(), 2000u) << r.out.substr(0, 2000);
        // A failed run leaves an existing saved scenario as it was.
        EXPECT_EQ(read("saved.scn"), "old\n");
        // A save into a missing folder must not leave a partial file there either.
        EXPECT_FALSE(exists("no/such/folder/out.scn.part"));
    }
    // A folder given as the scenario must fail with status 1.
    Result folder = corvane("run Scenarios --save saved.scn");
    EXPECT_EQ(folder.status, 1) << folder.out;
    // Compared whole: one line naming the path and the reason.
    EXPECT_EQ(folder.out, "corvane: Scenarios: cannot read file (a folder)\n");
}
