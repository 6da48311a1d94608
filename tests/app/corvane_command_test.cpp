// The `corvane` command as a user runs it: exit status, messages, output
// files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <nlohmann/json.hpp>

#include "host_fixture.h"

namespace {

using Result = CommandResult;

class CorvaneCommand : public HostFixture {
protected:
    Result corvane(const std::string& arguments) { return runCorvane(arguments); }
    std::string read(const std::string& relativePath) {
        std::ifstream in(root() + "/" + relativePath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string examples() { return std::string(CORVANE_SOURCE_DIR) + "/examples"; }
    bool exists(const std::string& relativePath) { return std::ifstream(root() + "/" + relativePath).good(); }
};

TEST_F(CorvaneCommand, RunsTheShippedExample) {
    Result r =
        corvane("run '" + examples() + "/Scenarios/demo.scn' --time 1 --journal journal.jsonl --log corvane.log");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ran "), std::string::npos) << r.out;
    for (const char* name : {"Car ", "Truck ", "Bike ", "Crate1 "})
        EXPECT_NE(r.out.find(name), std::string::npos) << name << " missing from:\n" << r.out;

    // The log has the modules' lines as written, no prefix.
    std::string log = read("corvane.log");
    EXPECT_EQ(log.rfind("Car: Meshname:Roverkin/Car\n", 0), 0u) << log.substr(0, 400);

    // Every journal line is one JSON object with t, vessel, op and args.
    std::istringstream journal(read("journal.jsonl"));
    std::string line;
    int lines = 0;
    while (std::getline(journal, line)) {
        ++lines;
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << line;
        EXPECT_EQ(entry.size(), 4u) << line;
        EXPECT_TRUE(entry["t"].is_number()) << line;
        EXPECT_TRUE(entry["vessel"].is_string()) << line;
        EXPECT_TRUE(entry["op"].is_string()) << line;
        EXPECT_TRUE(entry["args"].is_array()) << line;
    }
    EXPECT_GT(lines, 50);
}

TEST_F(CorvaneCommand, SavesToStandardOutputAndToAFile) {
    Result r = corvane("run '" + examples() + "/Scenarios/demo.scn' --time 0.1 --save -");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("; Corvane scenario\n", 0), 0u) << "only the scenario on standard output:\n" << r.out;
    EXPECT_NE(r.out.find("VESSEL Truck RoverkinTruck\n  POS "), std::string::npos) << r.out;

    r = corvane("run '" + examples() + "/Scenarios/demo.scn' --time 0.1 --save saved.scn");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(read("saved.scn").find("VESSEL Car RoverkinCar"), std::string::npos);
}

TEST_F(CorvaneCommand, ADriveAtConstantSpeedEndsWhereTheClosedFormSays) {
    // The throttle is held for exactly one frame (the third, at t = 0.04 s,
    // once the body's gravity is known), with the pedal pressed fully in
    // less than a frame: the speed becomes dt * Acceleration * g and stays
    // so, since nothing slows the vehicle. It moves in that frame and in
    // every later one: 498 of the 500 frames of 10 s.
    writeConfig("Runner", "Roverkin", "Acceleration = 10\nFull_Pedal_Time = 0.01\n");
    writeFile("Runner.keys", "0.04 hold Numpad8\n0.06 release Numpad8\n");
    const double kPi = 3.14159265358979323846;
    const double radius = 6371000, mass = 5.972e24;          // m, kg
    const double g = mass * 6.67259e-11 / (radius * radius); // m/s^2
    const double dt = 0.02;                                  // s
    const double distance = 498 * dt * (dt * 10 * g);        // m
    const double metresPerDegree = 2 * kPi * radius / 360;
    struct Case {
        double lat, heading; // degrees
    };
    const Case cases[] = {
        // lat  heading
        {0, 0},
        {60, 0},
        {0, 90},
        {60, 90}, // a degree of longitude is half as long at 60 degrees
    };
    for (const Case& c : cases) {
        char scenario[256];
        std::snprintf(scenario, sizeof scenario,
                      "BODY Earth 6371000 5.972e24\nVESSEL R Runner\n  POS 10 %g\n  HEADING %g\nEND\n", c.lat,
                      c.heading);
        writeFile("Scenarios/run.scn", scenario);
        Result r = corvane("run Scenarios/run.scn --time 10 --dt 0.02 --keys Runner.keys --save end.scn");
        ASSERT_EQ(r.status, 0) << r.out;
        double lng = 0, lat = 0;
        const std::string saved = read("end.scn");
        const size_t pos = saved.find("  POS ");
        ASSERT_NE(pos, std::string::npos) << saved;
        ASSERT_EQ(std::sscanf(saved.c_str() + pos, "  POS %lf %lf", &lng, &lat), 2) << saved;
        const double north = std::cos(c.heading * kPi / 180) * distance;
        const double east = std::sin(c.heading * kPi / 180) * distance;
        // 1e-9 degrees: about 0.1 mm.
        EXPECT_NEAR(lat, c.lat + north / metresPerDegree, 1e-9) << "heading " << c.heading << " at " << c.lat;
        EXPECT_NEAR(lng, 10 + east / (metresPerDegree * std::cos(c.lat * kPi / 180)), 1e-9)
            << "heading " << c.heading << " at " << c.lat;
    }
}

TEST_F(CorvaneCommand, ShowcaseTellsItsStoryAndDrawsItsPictures) {
    const std::string scenarios = examples() + "/Scenarios/";
#if defined(CORVANE_NO_PNG)
    const std::string pictures = ""; // the key script's pictures are warnings in a build without the painter
#else
    const std::string pictures = " --pictures shots --map shots/map.png";
#endif
    // The scenario's RUN_ lines give the time, the key script and the labels.
    Result r = corvane("run '" + scenarios + "showcase.scn'" + pictures);
    ASSERT_EQ(r.status, 0) << r.out;
    // The main events, in this order, each on a line of its own. The truck
    // is driven through the remote keyboard, which the Windows build reads
    // from the real keyboard: there it stands still.
    struct Event {
        const char* text;
        bool remote; // driven through the remote keyboard
    };
    const Event story[] = {
        // text                                                     remote
        {"] Gantry       has the focus\n", false},
        {"] Trailer1     attached to Truck\n", true},
        {"] Gantry       PTF3 started (from 0.00)\n", false},
        {"] Tower        lamps on (level 1.00)\n", false},
        {"] Truck        right headlight, left headlight, right tail light, left tail light on\n", true},
        {"] Trailer1     released from Truck\n", true},
        {"] Gantry       PTF3 left half, PTF3 right half stopped (at 1.00)\n", false},
        {"] Gantry       tower started (from 1.00)\n", false},
        {"] Gantry       tower stopped (at 0.00)\n", false},
        {"] Rocket       takes the focus (from Gantry)\n", false},
        {"] Rocket       main engine lit (level 1.00)\n", false},
        {"] Tower        vent off\n", false},
        {"] Tower        arm HT, arm HF, arm BT, arm BF started (from 1.00, 0.00, 1.00, 0.00)\n", false},
        {"] Tower        arm HT, arm HF, arm BT, arm BF stopped (at 0.00, 1.00, 0.00, 1.00)\n", false},
        {"] Cam          takes the focus (from Rocket)\n", false},
        {"]              the run ends with Gantry, Tower, Rocket, Truck, Trailer1, Cam\n",
         false}, // the camera is kept
    };
    size_t at = r.out.find("  timeline:\n");
    ASSERT_NE(at, std::string::npos) << r.out;
    for (const Event& event : story) {
#if defined(_WIN32)
        if (event.remote)
            continue;
#endif
        size_t found = r.out.find(event.text, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << event.text << r.out.substr(at);
        if (found != std::string::npos)
            at = found;
    }
#if !defined(CORVANE_NO_PNG)
    // Every picture is listed at the end and is a PNG file.
    for (const char* file : {"shots/truck-hud-1.png", "shots/truck-hud-2.png", "shots/camera-hud-1.png",
                             "shots/camera-hud-2.png", "shots/map.png"}) {
        EXPECT_NE(r.out.find(std::string(": ") + file + "\n"), std::string::npos) << file << " not listed:\n"
                                                                                  << r.out;
        EXPECT_EQ(read(file).substr(0, 8), "\x89PNG\r\n\x1a\n") << file;
    }
#endif
}

TEST_F(CorvaneCommand, APictureThatCannotBeTakenIsAWarning) {
    writeConfig("Crate", "");
    writeFile("Scenarios/crate.scn", "VESSEL A Crate\nEND\n");
    writeFile("Scenarios/crate.keys", "0.1 picture no/such/folder/a.png\n");
    Result r = corvane("run Scenarios/crate.scn --keys Scenarios/crate.keys --time 0.2");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("corvane: no/such/folder/a.png: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  1 warning:\n    no/such/folder/a.png: "), std::string::npos) << r.out;
}

TEST_F(CorvaneCommand, BadInputGivesOneLineAndStatusOne) {
    writeConfig("Ghost", "NoSuchModule");
    writeConfig("Crate", "");
    writeFile("Scenarios/ghost.scn", "VESSEL A Ghost\nEND\n");
    writeFile("Scenarios/nocfg.scn", "VESSEL A Nothing\nEND\n");
    writeFile("Scenarios/bad.scn", "VESSEL A Crate\n  POS north\nEND\n");
    writeFile("Scenarios/unended.scn", "VESSEL A Crate\n");
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        // arguments                       message on stderr
        {"run missing.scn", "corvane: missing.scn: cannot open file\n"},
        {"run Scenarios/ghost.scn",
         "corvane: Scenarios/ghost.scn:1: class 'Ghost': module 'NoSuchModule' not found"},
        {"run Scenarios/nocfg.scn", "corvane: Scenarios/nocfg.scn:1: class 'Nothing' has no configuration"},
        {"run Scenarios/bad.scn", "corvane: Scenarios/bad.scn:2: expected 'POS longitude latitude'"},
        {"run Scenarios/unended.scn", "corvane: Scenarios/unended.scn:1: the block of vessel 'A' has no END\n"},
    };
    for (const Case& c : cases) {
        Result r = corvane(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments << "\n" << r.out;
        EXPECT_EQ(r.out.rfind(c.message, 0), 0u) << c.arguments << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line: " << r.out;
    }
}

TEST_F(CorvaneCommand, UsageErrorsGiveStatusTwo) {
    EXPECT_EQ(corvane("").status, 2);
    EXPECT_EQ(corvane("run").status, 2);
    EXPECT_EQ(corvane("run x.scn --dt -1").status, 2);
    Result help = corvane("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("run"), std::string::npos);
}

TEST_F(CorvaneCommand, CommandLineMistakesAreNamedInOneLine) {
    struct Case {
        const char* arguments;
        const char* message; // the whole first line, or its start
    };
    const Case cases[] = {
        // arguments                message on stderr
        {"frob x.scn", "corvane: unknown subcommand 'frob' (run, modules, "}, // then the other subcommands
        {"run x.scn --frob", "corvane: unknown option: --frob (see corvane --help)\n"},
        {"modules --frob 1", "corvane: unknown option: --frob"},
        {"run", "corvane: scenario is required"},
        {"", "corvane: "},
        {"run x.scn --time soon", "corvane: "},
        {"run x.scn --viewport big", "corvane: --viewport: expected WxH"},
    };
    for (const Case& c : cases) {
        Result r = corvane(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments << "\n" << r.out;
        EXPECT_EQ(r.out.rfind(c.message, 0), 0u) << c.arguments << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line: " << r.out;
    }
    Result version = corvane("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("corvane ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find_first_of("0123456789"), std::string::npos) << version.out;
}

#if !defined(_WIN32)
// The command run from a folder below root().
Result corvaneIn(const std::string& folder, const std::string& arguments) {
    std::string command = "cd '" + folder + "' && '" CORVANE_BINARY_DIR "/corvane' " + arguments + " 2>&1";
    Result r{-1, ""};
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        r.out.append(buf, n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST_F(CorvaneCommand, TheInstallationTreeIsFoundFromTheScenariosPlace) {
    writeConfig("Crate", "");
    writeFile("Scenarios/one.scn", "VESSEL A Crate\nEND\n");
    writeFile("Solo/Config/Crate.cfg", "");
    writeFile("Solo/two.scn", "VESSEL A Crate\nEND\n");
    writeFile("Lost/Deep/three.scn", "VESSEL A Crate\nEND\n"); // no Config/ here or above
    struct Case {
        const char* folder; // below root()
        const char* arguments;
        int status;
        const char* expected; // in the output
    };
    const Case cases[] = {
        // folder       arguments                       status  expected
        {"Scenarios", "run one.scn --time 0.02", 0, "ran one.scn"},
        {"Scenarios", "run ./one.scn --time 0.02", 0, "ran ./one.scn"},
        {"Solo", "run two.scn --time 0.02", 0, "ran two.scn"}, // Config/ beside the scenario
        {"Lost/Deep", "run ../../Solo/two.scn --time 0.02", 0, "ran ../../Solo/two.scn"},
        {"Lost/Deep", "run three.scn --time 0.02", 1,
         "class 'Crate' has no configuration (looked for ./Config/Crate.cfg); is the installation tree elsewhere? "
         "name it with --root DIR\n"},
    };
    for (const Case& c : cases) {
        Result r = corvaneIn(root() + "/" + c.folder, c.arguments);
        EXPECT_EQ(r.status, c.status) << c.folder << ": " << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.folder << ": " << c.arguments << "\n" << r.out;
    }
}
#endif

TEST_F(CorvaneCommand, AScenarioCarriesItsRunSettingsAndTheCommandLineOverridesThem) {
    writeConfig("Crate", "");
    writeFile("Scenarios/run.scn", "RUN_TIME 0.5\nRUN_KEYS run.keys\nRUN_LABELS run.labels\nRUN_PICTURES out\n"
                                   "VESSEL A Crate\nEND\n");
    writeFile("Scenarios/run.keys", "0.1 focus Nobody\n");
    writeFile("Scenarios/run.labels", "A thruster 0 vent\n");
    writeFile("other.keys", "0.1 focus Somebody\n");
    struct Case {
        const char* options;
        const char* ran;     // the summary's first line, from "for"
        const char* warning; // of the key script that ran
        const char* log;     // where the log went
    };
    const Case cases[] = {
        // options                                   ran            warning                 log
        {"", "for 0.50 s", "Scenarios/run.keys:1: focus: no vessel named 'Nobody'", "out/corvane.log"},
        {"--time 0.2 --keys other.keys --pictures elsewhere", "for 0.20 s",
         "other.keys:1: focus: no vessel named 'Somebody'", "elsewhere/corvane.log"},
        {"--log mine.log", "for 0.50 s", "Scenarios/run.keys:1: focus: no vessel named 'Nobody'", "mine.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Result r = corvane(std::string("run Scenarios/run.scn ") + c.options);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.ran), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("  1 warning:\n    " + std::string(c.warning)), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("  log: " + std::string(c.log) + " ("), std::string::npos) << r.out;
        EXPECT_TRUE(exists(c.log)) << c.log;
    }
    // Without an output folder or --log, no log is written here.
    writeFile("Scenarios/plain.scn", "VESSEL A Crate\nEND\n");
    std::remove((root() + "/corvane.log").c_str());
    Result r = corvane("run Scenarios/plain.scn --time 0.1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(exists("corvane.log"));
    EXPECT_NE(r.out.find("  log: 0 lines, not kept"), std::string::npos) << r.out;
    // A saved scenario does not carry the run settings.
    r = corvane("run Scenarios/run.scn --time 0.1 --save saved.scn");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read("saved.scn").find("RUN_"), std::string::npos) << read("saved.scn");
}

TEST_F(CorvaneCommand, KeyScriptMistakesAreCountedAndListedInTheSummary) {
    writeConfig("Crate", "");
    writeFile("Scenarios/crate.scn", "VESSEL A Crate\nEND\n");
    writeFile("k.keys", "0.1 focus Nobody\n0.1 engine A 1\n0.2 picture shot.jpg\n5 press Space\n");
    Result r = corvane("run Scenarios/crate.scn --keys k.keys --time 1 --pictures shots");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> warnings = {
        "k.keys:3: picture: 'shot.jpg' is not a .png name; the picture is a PNG file all the same",
        "k.keys:1: focus: no vessel named 'Nobody'",
        "k.keys:2: engine: vessel 'A' has no engines",
#if defined(CORVANE_NO_PNG)
        "shots/shot.jpg: this build has no PNG painter",
#endif
        "k.keys:4: the action at 5 s comes after the end of the run (1 s) and was not done",
    };
    std::string listed = "  " + std::to_string(warnings.size()) + " warnings:\n";
    for (const std::string& w : warnings)
        listed += "    " + w + "\n";
    EXPECT_NE(r.out.find(listed), std::string::npos) << "expected:\n" << listed << "in:\n" << r.out;
    // Each was also said as it happened.
    for (const std::string& w : warnings)
        EXPECT_NE(r.out.find("corvane: " + w + "\n"), std::string::npos) << w;
}

#if !defined(CORVANE_NO_PNG)
TEST_F(CorvaneCommand, TheHudPictureHasTheBackdropAndCaptionOfKeyScriptPictures) {
    const std::string scenarios = examples() + "/Scenarios/";
    writeFile("k.keys", "3 picture shot.png\n");
    Result r = corvane("run '" + scenarios +
                       "drive.scn' --keys k.keys --time 3.02 --hud hud.png --hud-at 3 "
                       "--viewport 320x200 --pictures .");
    ASSERT_EQ(r.status, 0) << r.out;
    // Both pictures: 320 x 200 of display and a caption strip of 40 pixels,
    // the same pixels, as both show the same frame.
    std::string hud = read("hud.png"), shot = read("shot.png");
    ASSERT_GT(hud.size(), 24u);
    auto size = [](const std::string& png, int at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(size(hud, 16), 320); // IHDR width, then height
    EXPECT_EQ(size(hud, 20), 240);
    EXPECT_EQ(hud, shot) << "the --hud picture and the key script's picture differ";
}
#endif

TEST_F(CorvaneCommand, ListsModulesWithVersionAndDate) {
    Result r = corvane("modules --modules '" CORVANE_MODULE_DIR "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Roverkin             version 20160828   date Jun 26 2017"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Watchpod             version 20160828   date Jun 26 2017"), std::string::npos) << r.out;
}

// The lines of a vessel's block in a saved scenario, without indentation.
std::vector<std::string> blockOf(const std::string& scenario, const std::string& vessel) {
    std::vector<std::string> out;
    std::istringstream in(scenario);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            inside = line.rfind("VESSEL " + vessel + " ", 0) == 0;
            continue;
        }
        if (line == "END")
            break;
        out.push_back(line.substr(std::min(line.size(), line.find_first_not_of(' '))));
    }
    return out;
}

// The lines of a block whose key is one of `keys`, in the block's order.
std::vector<std::string> itemsOf(const std::vector<std::string>& block, const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    for (const std::string& line : block)
        if (std::find(keys.begin(), keys.end(), line.substr(0, line.find(' '))) != keys.end())
            out.push_back(line);
    return out;
}

// The key of each line.
std::vector<std::string> keysOf(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        out.push_back(line.substr(0, line.find(' ')));
    return out;
}

// The launch pad run with its key script (A), loaded again and run on a
// little, saved again (B): the gantry's 18 and the tower's 8 saved values,
// and the host's own items of both, come back as they were. At 60 s the
// gantry's tower is on its way back; at 80 s the launch vehicle has lifted
// off and the umbilical arms have swung over, away from their initial state.
TEST_F(CorvaneCommand, ATowingSurvivesASaveAndReload) {
    // Hooked with Ctrl+G and pulled along, then saved mid-drive.
    Result a = corvane("run '" + examples() + "/Scenarios/towing.scn' --keys '" + examples() +
                       "/Scenarios/towing.keys' --time 8 --save A.scn");
    ASSERT_EQ(a.status, 0) << a.out;
    const std::string textA = read("A.scn");
    EXPECT_NE(textA.find("VESSEL Trailer1 Trailer\n"), std::string::npos) << textA;
    EXPECT_NE(textA.find("  ATTACHED Car 0 0\n"), std::string::npos) << textA;

    // Reloaded, the car pulls the trailer away, and its own Ctrl+G lets go
    // of it: the car took the trailer back as its tow, not only the host.
    writeFile("again.keys",
              "0 hold Numpad8\n2 release Numpad8\n2 hold Numpad2\n3.4 release Numpad2\n3.5 press Ctrl+G\n");
    Result b = corvane("run A.scn --root '" + examples() + "' --keys again.keys --time 4 --save B.scn");
    ASSERT_EQ(b.status, 0) << b.out;
    const size_t released = b.out.find("] Trailer1     released from Car\n");
    EXPECT_NE(released, std::string::npos) << b.out;
    EXPECT_EQ(read("B.scn").find("ATTACHED"), std::string::npos) << read("B.scn");
    // Both moved together while hooked: the car stood again before it let
    // go (the summary's distances, m; the trailer's differs by its swing
    // behind the hitch as it straightens out).
    double car = -1, trailer = -1;
    for (const char* name : {"Car", "Trailer1"}) {
        const size_t line = b.out.find(std::string("    ") + name + " ");
        ASSERT_NE(line, std::string::npos) << b.out;
        const size_t moved = b.out.find("moved", line);
        ASSERT_NE(moved, std::string::npos) << b.out;
        (std::string(name) == "Car" ? car : trailer) = std::atof(b.out.c_str() + moved + 5);
    }
    EXPECT_GT(car, 1.0) << b.out;
    EXPECT_NEAR(trailer, car, 1.5) << b.out;
}

TEST_F(CorvaneCommand, TheLaunchPadKeepsItsStateThroughASaveAndReload) {
    const std::vector<std::string> gantryKeys = {
        "Bloc_PROC",   "Bloc_REQUEST",   "PlatSat_PROC", "PlatSat_REQUEST", "PlatH_PROC",    "PlatH_REQUEST",
        "PlatHL_PROC", "PlatHL_REQUEST", "PlatHR_PROC",  "PlatHR_REQUEST",  "PlatB_PROC",    "PlatB_REQUEST",
        "PlatBL_PROC", "PlatBL_REQUEST", "PlatBR_PROC",  "PlatBR_REQUEST",  "Portique_PROC", "Portique_REQUES"};
    const std::vector<std::string> towerKeys = {"OmbHT_STATUS", "OmbHT_PROC", "OmbBT_STATUS", "OmbBT_PROC",
                                                "OmbHF_STATUS", "OmbHF_PROC", "OmbBF_STATUS", "OmbBF_PROC"};
    const std::vector<std::string> hostKeys = {"POS", "HEADING", "ALT", "AROT"};
    struct Vessel {
        const char* name;
        const std::vector<std::string>& keys;
    };
    for (const char* seconds : {"60", "80"}) {
        SCOPED_TRACE(std::string("saved after ") + seconds + " s");
        Result a = corvane("run '" + examples() + "/Scenarios/launchpad.scn' --keys '" + examples() +
                           "/Scenarios/launchpad.keys' --time " + seconds + " --save A.scn");
        ASSERT_EQ(a.status, 0) << a.out;
        Result b = corvane("run A.scn --root '" + examples() + "' --time 1 --save B.scn");
        ASSERT_EQ(b.status, 0) << b.out;
        const std::string textA = read("A.scn"), textB = read("B.scn");

        for (const Vessel& v : {Vessel{"Gantry", gantryKeys}, Vessel{"Tower", towerKeys}}) {
            SCOPED_TRACE(v.name);
            const std::vector<std::string> blockA = blockOf(textA, v.name), blockB = blockOf(textB, v.name);
            const std::vector<std::string> ownA = itemsOf(blockA, v.keys);
            EXPECT_EQ(keysOf(ownA), v.keys) << textA;
            EXPECT_EQ(itemsOf(blockB, v.keys), ownA) << textB;
            EXPECT_EQ(keysOf(itemsOf(blockA, hostKeys)), hostKeys) << textA;
            EXPECT_EQ(itemsOf(blockB, hostKeys), itemsOf(blockA, hostKeys)) << textB;
            EXPECT_EQ(blockA.size(), v.keys.size() + hostKeys.size()) << "no other items:\n" << textA;
        }

        // A is a state the run made, not the one the scenario started from.
        if (std::string(seconds) == "60") {
            const std::vector<std::string> tower = itemsOf(blockOf(textA, "Gantry"), {"Portique_PROC"});
            ASSERT_EQ(tower.size(), 1u);
            const double proc = std::stod(tower[0].substr(tower[0].find(' ') + 1));
            EXPECT_GT(proc, 0.0) << tower[0];
            EXPECT_LT(proc, 1.0) << tower[0];
        } else {
            EXPECT_EQ(itemsOf(blockOf(textA, "Tower"), towerKeys),
                      (std::vector<std::string>{"OmbHT_STATUS 0", "OmbHT_PROC 0.00", "OmbBT_STATUS 0",
                                                "OmbBT_PROC 0.00", "OmbHF_STATUS 3", "OmbHF_PROC 1.00",
                                                "OmbBF_STATUS 3", "OmbBF_PROC 1.00"}))
                << textA;
        }
    }
}

} // namespace
