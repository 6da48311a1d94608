// The Watchpod camera through the stand-in host: its class capabilities,
// scenario item and log line, keys, target message, self-deletion, and its
// head-up display with and without a target. The angle arithmetic itself
// is checked in tracking_test.cpp; here the view angles are taken from
// what the camera gave the host, so these tests hold in any global frame.
#include <cmath>
#include <cstdio>
#include <string>
#if defined(_WIN32)
#include <filesystem>
#else
#include <unistd.h>
#endif
#include <vector>

#include "corvane.h"
#include "host/drawing.h"
#include "host/module_library.h"
#include "host_fixture.h"

namespace {

constexpr double kDegPerRad = 57.29577951308232;
// m: frame sizes are read back from apertures at a distance of 1000 m
// taken as exact; positions far from the global origin may round it.
constexpr double kFrameTolerance = 1e-3;

// A sketchpad that writes down what it is asked to draw, one line each.
class RecordingPad final : public cvapi::Sketchpad {
public:
    std::vector<std::string> ops;
    std::vector<cvapi::Pen*> pens;

    cvapi::Pen* SelectPen(cvapi::Pen* pen) override {
        ops.push_back("SelectPen");
        pens.push_back(pen);
        return nullptr;
    }
    cvapi::Brush* SelectBrush(cvapi::Brush*) override {
        ops.push_back("SelectBrush");
        return nullptr;
    }
    DWORD SetTextColour(DWORD colour) override {
        ops.push_back("SetTextColour " + std::to_string(colour));
        return 0;
    }
    bool PutText(int x, int y, const char* str, int len) override {
        ops.push_back("PutText " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(str, len));
        return true;
    }
    void DrawLine(int x0, int y0, int x1, int y1) override {
        ops.push_back("DrawLine " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) +
                      " " + std::to_string(y1));
    }
    void DrawRectangle(int x0, int y0, int x1, int y1) override {
        ops.push_back("DrawRectangle " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) +
                      " " + std::to_string(y1));
    }
};

// The crosshair in the fixture's 1024 x 768 view: every coordinate the
// product truncated (0.1 · 768 = 76.8 gives 76).
const std::vector<std::string> kCrosshair = {
    "SelectPen",
    "DrawLine 512 76 512 345",
    "DrawLine 512 422 512 691",
    "DrawLine 512 376 512 391",
    "DrawLine 102 384 460 384",
    "DrawLine 563 384 921 384",
    "DrawLine 501 384 522 384",
    "SetTextColour 16777215",
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "  " + l + "\n";
    return out;
}

std::string format(const char* fmt, double value) {
    char text[256];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}

class WatchpodTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // A module folder of this test: the camera and the probe targets.
        std::string dir = root() + "/Modules";
        writeFile("Modules/.keep", "");
        for (const auto& [from, name] : {std::pair<std::string, std::string>{CORVANE_MODULE_DIR, "Watchpod"},
                                         {WATCHPOD_PROBE_DIR, "ProbeClock2"},
                                         {WATCHPOD_PROBE_DIR, "ProbeClock3"}}) {
            std::string file = host::moduleFileName(name);
#if defined(_WIN32)
            // A copy: making a symbolic link needs a privilege on Windows.
            ASSERT_TRUE(std::filesystem::copy_file(from + "/" + file, dir + "/" + file)) << file;
#else
            ASSERT_EQ(symlink((from + "/" + file).c_str(), (dir + "/" + file).c_str()), 0) << file;
#endif
        }
        options.modulesDir = dir;
        writeConfig("Watchpod", "Watchpod");
        writeConfig("Spotter", "Watchpod"); // the camera under another class name
        writeConfig("Plain", "", "Mass = 500\nSize = 2\n");
        writeConfig("Clock3", "ProbeClock3");
        writeConfig("Clock2", "ProbeClock2");
    }

    VESSEL3* object(const std::string& name) {
        host::Vessel* v = sim().find(name);
        EXPECT_NE(v, nullptr) << name;
        return v ? static_cast<VESSEL3*>(v->object) : nullptr;
    }

    // A camera at (0, 0) on the ground, with the input focus.
    host::Vessel& camera(const std::string& name, std::vector<std::string> lines = {}) {
        lines.insert(lines.begin(), {"POS 0 0", "ALT 0"});
        host::Vessel& v = create(name, "Watchpod", lines);
        sim().setFocus(&v);
        return v;
    }

    // A vessel straight above (0, 0).
    host::Vessel& above(const std::string& name, const std::string& className, double altitude,
                        std::vector<std::string> lines = {}) {
        lines.insert(lines.begin(), {"POS 0 0", "ALT " + std::to_string(altitude)});
        return create(name, className, lines);
    }

    // The target name a camera saves.
    std::string savedTarget(const std::string& name) {
        sim().save();
        std::vector<host::JournalEntry> items = calls("cvapiWriteScenario_string", name);
        if (items.empty())
            return "<nothing saved>";
        const nlohmann::json a = corvane::testing::arguments(items.back()); // ["TARGET","<name>"]
        if (a.size() != 2 || a[0] != "TARGET" || !a[1].is_string())
            return "<" + items.back().args + ">";
        return a[1].get<std::string>();
    }

    // The last argument list of an operation, as numbers.
    std::vector<double> lastNumbers(const std::string& op) {
        std::vector<host::JournalEntry> c = calls(op);
        return c.empty() ? std::vector<double>{} : corvane::testing::numbers(c.back());
    }

    // The camera's frame size, m, from the aperture of one tracking step
    // with the target 1000 m away.
    double frameSize() {
        size_t before = calls("cvapiCameraSetAperture").size();
        sim().frame();
        EXPECT_EQ(calls("cvapiCameraSetAperture").size(), before + 1);
        std::vector<double> a = lastNumbers("cvapiCameraSetAperture");
        return a.empty() ? NAN : 1000.0 * std::tan(a[0] / 2);
    }

    // A buffered key event to the camera with exactly `held` keys held.
    int key(const std::string& cam, std::vector<int> held, bool down = true, DWORD code = CVK_UP) {
        char state[256] = {};
        for (int k : held)
            state[k] = static_cast<char>(0x80);
        return object(cam)->clbkConsumeBufferedKey(code, down, state);
    }

    std::vector<std::string> drawHUD(const std::string& cam, int mode = 1, RecordingPad* keep = nullptr) {
        RecordingPad pad;
        HUDPAINTSPEC hps{1024, 768, 512, 384, 10.0, 6};
        EXPECT_TRUE(object(cam)->clbkDrawHUD(mode, &hps, &pad));
        if (keep)
            *keep = pad;
        return pad.ops;
    }
};

TEST_F(WatchpodTest, ClassCapabilities) {
    host::Vessel& cam = camera("Cam");
    EXPECT_EQ(cam.emptyMass, 1000.0);
    EXPECT_EQ(cam.clipRadius, 0.01);
    EXPECT_TRUE(cam.meshes.empty());
    EXPECT_EQ(cam.cameraDirection.x, 0.0);
    EXPECT_EQ(cam.cameraDirection.y, 0.0);
    EXPECT_EQ(cam.cameraDirection.z, 1.0);
    for (double range : cam.cameraRange)
        EXPECT_EQ(range, 6.283185307179586);
    ASSERT_EQ(cam.touchdown.size(), 3u);
    const double points[3][3] = {
        // x                  y    z   (m)
        {17.320508075688775, -20, -9.999999999999998},
        {0, -20, 20},
        {-17.320508075688775, -20, -9.999999999999998},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cam.touchdown[i].pos.x, points[i][0], 1e-12) << "point " << i;
        EXPECT_NEAR(cam.touchdown[i].pos.y, points[i][1], 1e-12) << "point " << i;
        EXPECT_NEAR(cam.touchdown[i].pos.z, points[i][2], 1e-12) << "point " << i;
    }
    // The crosshair pen: solid, 3 pixels, white; released with the camera.
    ASSERT_EQ(calls("cvapiCreatePen").size(), 1u);
    EXPECT_EQ(calls("cvapiCreatePen")[0].args, "[1,3,16777215]");
    size_t pens = sim().pens.size();
    sim().destroyVessel(&cam);
    EXPECT_EQ(sim().pens.size(), pens - 1);
}

TEST_F(WatchpodTest, TargetLinesOfTheScenario) {
    const std::string longName(300, 'n');
    struct Case {
        std::vector<std::string> lines;
        std::string target; // saved afterwards
        std::string log;    // last log line, after "Watchpod: Target Vessel Loaded->"
    };
    const Case cases[] = {
        // scenario lines                        saved target        logged name
        {{"TARGET Alpha"}, "Alpha", "Alpha"},
        {{"target Alpha"}, "Alpha", "Alpha"},
        {{"TaRgEt\t  Alpha"}, "Alpha", "Alpha"},
        {{"TARGETAlpha"}, "Alpha", "Alpha"},            // key run into the name
        {{"TARGET Alpha Beta"}, "Alpha", "Alpha"},      // a blank ends the name
        {{"TARGET Alpha", "TARGET"}, "Alpha", "Alpha"}, // no word: unchanged
        {{"TARGET"}, "", ""},
        {{"TARGET " + longName}, longName.substr(0, 255), longName.substr(0, 255 - 32)},
        {{}, "", "<no line>"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "Cam" + std::to_string(n++);
        size_t logs = logLinesStartingWith("Watchpod: ").size();
        camera(name, c.lines);
        EXPECT_EQ(savedTarget(name), c.target) << c.lines.size() << " lines, first " << c.lines[0];
        std::vector<std::string> lines = logLinesStartingWith("Watchpod: ");
        EXPECT_EQ(lines.size(), logs + c.lines.size()) << "one log line per TARGET line";
        std::string last = lines.size() > logs ? lines.back() : "Watchpod: Target Vessel Loaded-><no line>";
        EXPECT_EQ(last, "Watchpod: Target Vessel Loaded->" + c.log);
        EXPECT_LE(last.size(), 255u);
    }
}

TEST_F(WatchpodTest, OtherScenarioLinesGoToTheHost) {
    host::Vessel& cam = create("Cam", "Watchpod", {"POS 10 20", "TARGET Alpha", "HEADING 30"});
    EXPECT_NEAR(cam.status.surf_lng * kDegPerRad, 10.0, 1e-9);
    EXPECT_NEAR(cam.status.surf_lat * kDegPerRad, 20.0, 1e-9);
    EXPECT_NEAR(cam.status.surf_hdg * kDegPerRad, 30.0, 1e-9);
    EXPECT_EQ(savedTarget("Cam"), "Alpha");
    // The host's own lines first, then the target.
    std::vector<host::JournalEntry> saves = calls("SaveDefaultState", "Cam");
    ASSERT_EQ(saves.size(), 1u);
    std::string text = sim().save();
    EXPECT_NE(text.find("  TARGET Alpha\n"), std::string::npos) << text;
    EXPECT_LT(text.find("  POS "), text.find("  TARGET Alpha\n")) << text;
}

TEST_F(WatchpodTest, TargetMessage) {
    const std::string longName(300, 'm');
    struct Case {
        int msgid, prm;
        const char* context;
        int result;
        std::string target; // saved afterwards; the camera starts with "Alpha"
    };
    const Case cases[] = {
        // msgid prm  context            result  target
        {4096, 1, "Beta", 1, "Beta"},
        {4096, 1, "", 1, ""},
        {4096, 1, longName.c_str(), 1, longName.substr(0, 255)},
        {4096, 2, "Beta", 0, "Alpha"},
        {4096, 0, "Beta", 0, "Alpha"},
        {4097, 1, "Beta", 0, "Alpha"},
        {4095, 1, "Beta", 0, "Alpha"},
        {4096, 1, nullptr, 0, "Alpha"}, // no text
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "Cam" + std::to_string(n++);
        camera(name, {"TARGET Alpha"});
        EXPECT_EQ(object(name)->clbkHostMessage(c.msgid, c.prm, const_cast<char*>(c.context)), c.result)
            << c.msgid << " " << c.prm;
        EXPECT_EQ(savedTarget(name), c.target) << c.msgid << " " << c.prm;
    }
}

TEST_F(WatchpodTest, ZoomKeysStepTheFrameBetween50And200) {
    camera("Cam", {"TARGET Tgt"});
    above("Tgt", "Plain", 1000);
    EXPECT_NEAR(frameSize(), 50.0, kFrameTolerance);
    struct Step {
        int key;
        double frame; // m, afterwards
    };
    const Step steps[] = {
        // key       frame
        {CVK_DOWN, 100}, {CVK_DOWN, 150}, {CVK_DOWN, 200}, {CVK_DOWN, 200}, // held at the top
        {CVK_UP, 150},   {CVK_UP, 100},   {CVK_UP, 50},    {CVK_UP, 50},    // and at the bottom
    };
    for (const Step& s : steps) {
        EXPECT_EQ(key("Cam", {s.key}, true, s.key), 1);
        EXPECT_NEAR(frameSize(), s.frame, kFrameTolerance) << "after key " << s.key;
    }
}

TEST_F(WatchpodTest, KeysDependOnTheHeldKeysAndModifiers) {
    camera("Cam", {"TARGET Tgt"});
    above("Tgt", "Plain", 1000);
    key("Cam", {CVK_DOWN}, true, CVK_DOWN); // frame 100: either way is visible
    struct Case {
        const char* what;
        std::vector<int> held;
        bool down;
        DWORD code; // the event's key code, which is not examined
        int consumed;
        double frame; // m, afterwards
        bool dialog;  // the target dialog opened
    };
    const Case cases[] = {
        // what              held keys                           down   code      used frame dialog
        {"Up", {CVK_UP}, true, CVK_UP, 1, 50, false},
        {"Down, code E", {CVK_DOWN}, true, CVK_E, 1, 150, false},
        {"Up released", {CVK_UP}, false, CVK_UP, 0, 100, false},
        {"Up+LShift", {CVK_UP, CVK_LSHIFT}, true, CVK_UP, 0, 100, false},
        {"Up+RShift", {CVK_UP, CVK_RSHIFT}, true, CVK_UP, 0, 100, false},
        {"Up+LCtrl", {CVK_UP, CVK_LCONTROL}, true, CVK_UP, 0, 100, false},
        {"Down+RCtrl", {CVK_DOWN, CVK_RCONTROL}, true, CVK_DOWN, 0, 100, false},
        {"Down+LAlt", {CVK_DOWN, CVK_LALT}, true, CVK_DOWN, 0, 100, false},
        {"Up+RAlt", {CVK_UP, CVK_RALT}, true, CVK_UP, 0, 100, false},
        {"R", {CVK_R}, true, CVK_R, 0, 100, false},
        {"LCtrl+R", {CVK_LCONTROL, CVK_R}, true, CVK_R, 1, 100, true},
        {"RCtrl+R", {CVK_RCONTROL, CVK_R}, true, CVK_R, 1, 100, true},
        {"LCtrl+R released", {CVK_LCONTROL, CVK_R}, false, CVK_R, 0, 100, false},
        {"LCtrl+LAlt+R", {CVK_LCONTROL, CVK_LALT, CVK_R}, true, CVK_R, 0, 100, false},
        {"RCtrl+RShift+R", {CVK_RCONTROL, CVK_RSHIFT, CVK_R}, true, CVK_R, 0, 100, false},
        {"nothing held", {}, true, CVK_UP, 0, 100, false},
    };
    for (const Case& c : cases) {
        size_t boxes = calls("cvapiOpenInputBox").size();
        EXPECT_EQ(key("Cam", c.held, c.down, c.code), c.consumed) << c.what;
        EXPECT_EQ(calls("cvapiOpenInputBox").size(), boxes + (c.dialog ? 1 : 0)) << c.what;
        EXPECT_NEAR(frameSize(), c.frame, kFrameTolerance) << c.what;
        // Back to 100 m for the next case.
        if (c.frame == 50)
            key("Cam", {CVK_DOWN}, true, CVK_DOWN);
        if (c.frame == 150)
            key("Cam", {CVK_UP}, true, CVK_UP);
    }
    EXPECT_EQ(object("Cam")->clbkConsumeBufferedKey(CVK_UP, true, nullptr), 0) << "no key state";
}

TEST_F(WatchpodTest, CtrlROpensTheReferenceVesselBoxThroughTheHost) {
    camera("Cam", {"TARGET Tgt"});
    above("Tgt", "Plain", 1000);
    sim().setKey(CVK_LCONTROL, true);
    sim().setKey(CVK_R, true);
    sim().queueKey(CVK_R);
    sim().frame();
    std::vector<host::JournalEntry> boxes = calls("cvapiOpenInputBox", "Cam");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args, "[\"Reference Vessel\",null,35]");
    // A zoom key through the host's event queue as well.
    sim().setKey(CVK_LCONTROL, false);
    sim().setKey(CVK_R, false);
    sim().setKey(CVK_DOWN, true);
    sim().queueKey(CVK_DOWN);
    EXPECT_NEAR(frameSize(), 100.0, kFrameTolerance);
}

TEST_F(WatchpodTest, TheReferenceVesselBoxSetsTheTarget) {
    camera("Cam", {"TARGET Old"});
    above("Tgt", "Plain", 1000);
    struct Case {
        const char* typed;
        bool accepted; // the dialog's answer: a vessel of that name exists
    };
    const Case cases[] = {
        // typed                 accepted
        {"Tgt", true},
        {"Nobody", false},
    };
    for (const Case& c : cases) {
        sim().setKey(CVK_LCONTROL, true);
        sim().setKey(CVK_R, true);
        sim().queueKey(CVK_R);
        sim().frame();
        sim().setKey(CVK_LCONTROL, false);
        sim().setKey(CVK_R, false);
        ASSERT_TRUE(sim().typeIntoInputBox(c.typed)) << "the box is open";
        std::vector<host::JournalEntry> closed = calls("InputBoxClosed", "Cam");
        ASSERT_FALSE(closed.empty());
        EXPECT_EQ(corvane::testing::arguments(closed.back()),
                  nlohmann::json::array({"Reference Vessel", c.typed, c.accepted}))
            << closed.back().args;
        EXPECT_EQ(savedTarget("Cam"), c.typed) << "stored whether or not the vessel exists";
    }
    // A name longer than 255 characters is cut.
    sim().setKey(CVK_LCONTROL, true);
    sim().setKey(CVK_R, true);
    sim().queueKey(CVK_R);
    sim().frame();
    ASSERT_TRUE(sim().typeIntoInputBox(std::string(300, 'x')));
    EXPECT_EQ(savedTarget("Cam"), std::string(255, 'x'));
}

TEST_F(WatchpodTest, TracksOnlyWhileFocused) {
    host::Vessel& cam = camera("Cam", {"TARGET Tgt"});
    host::Vessel& other = above("Other", "Plain", 5);
    above("Tgt", "Plain", 1000);
    sim().setFocus(&other);
    sim().frame();
    EXPECT_TRUE(calls("cvapiCameraSetAperture").empty());
    EXPECT_TRUE(calls("cvapiCameraSetCockpitDir").empty());
    sim().setFocus(&cam);
    sim().frame();
    std::vector<double> aperture = lastNumbers("cvapiCameraSetAperture");
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_NEAR(aperture[0], 0.0999167914438855, 1e-7); // 2·atan(50 / 1000)
    std::vector<host::JournalEntry> dir = calls("cvapiCameraSetCockpitDir", "Cam");
    ASSERT_EQ(dir.size(), 1u);
    EXPECT_EQ(corvane::testing::arguments(dir[0]).back(), false) << dir[0].args << " (no transition)";
    std::vector<double> angles = lastNumbers("cvapiCameraSetCockpitDir");
    ASSERT_GE(angles.size(), 2u) << dir[0].args;
    EXPECT_TRUE(std::isfinite(angles[0]) && std::isfinite(angles[1])) << dir[0].args;
}

// The view direction the host's camera ends up with, for targets placed
// about a camera that stands level at (0, 0) facing north (its frame: x
// east, y up, z north). Global positions are rounded to about 3e-5 m, the
// spacing of doubles at the body's distance from the global origin; at
// 1000 m that is 3e-8 rad.
TEST_F(WatchpodTest, TheHostsCameraTurnsTowardsTheTarget) {
    const double R = 6371000.0;               // m, the fixture's body
    const double a = 1000.0 / R;              // rad of arc for 1000 m along the ground
    const double deg = a * kDegPerRad;        // the same in degrees
    const double level = R / std::cos(a) - R; // m, target height in the horizontal plane at 1000 m
    const double pi = 3.14159265358979323846;
    const double any = NAN; // a polar angle that is not defined straight above or below
    struct Case {
        const char* what;
        double cameraAlt;      // m
        double lng, lat, alt;  // of the target: degrees, degrees, m
        double polar, azimuth; // rad: positive to the left, positive up
    };
    const double up45 = R / (std::cos(a) - std::sin(a)) - R;   // m, target height 45 degrees up at 1000 m
    const double down45 = R * (std::sin(a) + std::cos(a)) - R; // m, camera height 45 degrees above it
    const Case cases[] = {
        // what                             cam alt lng    lat    tgt alt polar    azimuth
        {"straight above", 0, 0, 0, 1000, any, pi / 2},
        {"straight below", 2000, 0, 0, 0, any, -pi / 2},
        {"ahead, in the horizontal plane", 0, 0, deg, level, 0, 0},
        {"right, in the horizontal plane", 0, deg, 0, level, -pi / 2, 0},
        {"left, in the horizontal plane", 0, -deg, 0, level, pi / 2, 0},
        {"behind, in the horizontal plane", 0, 0, -deg, level, pi, 0},
        {"ahead, 45 degrees up", 0, 0, deg, up45, 0, pi / 4},
        {"ahead, 45 degrees down", down45, 0, deg, 0, 0, -pi / 4},
    };
    const double tolerance = 1e-7; // rad
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char pos[96], alt[64], camAlt[64];
        std::snprintf(pos, sizeof pos, "POS %.17g %.17g", c.lng, c.lat);
        std::snprintf(alt, sizeof alt, "ALT %.17g", c.alt);
        std::snprintf(camAlt, sizeof camAlt, "ALT %.17g", c.cameraAlt);
        host::Vessel& cam = camera("Cam", {camAlt, "TARGET Tgt"});
        create("Tgt", "Plain", {pos, alt});
        sim().frame();
        const host::CameraState& view = sim().camera;
        EXPECT_EQ(view.vessel, cam.object->GetHandle());
        EXPECT_TRUE(view.internal);
        EXPECT_NEAR(view.tilt, c.azimuth, tolerance);
        if (!std::isnan(c.polar)) {
            // Compared around the circle: straight behind is +pi or -pi.
            EXPECT_NEAR(std::remainder(view.polar - c.polar, 2 * pi), 0.0, tolerance) << "polar " << view.polar;
        }
        endSimulation();
    }
}

// A body that does not turn, at local midnight: the body frame is the
// global frame exactly. A camera whose orientation angles are all 0, at
// (0, 0), has its axes along the body's (x up out of the ground, y north,
// z east). A target on the equator east of it, at the height where its x
// equals the camera's, lies on the camera's z axis with x = +0 and y = 0:
// straight ahead, and the polar angle atan2(-x, z) is -0.
TEST_F(WatchpodTest, ATargetExactlyAheadTurnsTheHostsCameraToMinusZero) {
    sim().world.body.localTime = 0;
    sim().world.body.rotationPeriod = HUGE_VAL;
    const double R = 6371000.0, a = 1000.0 / R; // m, rad
    char pos[96], alt[64];
    std::snprintf(pos, sizeof pos, "POS %.17g 0", a * kDegPerRad);
    std::snprintf(alt, sizeof alt, "ALT %.17g", R / std::cos(a) - R);
    camera("Cam", {"AROT 0 0 0", "TARGET Tgt"});
    host::Vessel& tgt = create("Tgt", "Plain", {pos, alt, "AROT 0 0 0"});
    sim().frame();
    // The placement is what the test means: the target's x, as the host
    // turns it into the camera's frame, is exactly 0.
    VECTOR3 g{}, local{};
    tgt.object->GetGlobalPos(g);
    sim().find("Cam")->object->Global2Local(g, local);
    ASSERT_EQ(local.x, 0.0) << local.x;
    ASSERT_EQ(local.y, 0.0) << local.y;
    ASSERT_GT(local.z, 999.0);

    EXPECT_EQ(sim().camera.polar, 0.0);
    EXPECT_TRUE(std::signbit(sim().camera.polar)) << "polar " << sim().camera.polar;
    EXPECT_EQ(sim().camera.tilt, 0.0);
    std::vector<host::JournalEntry> dir = calls("cvapiCameraSetCockpitDir", "Cam");
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back().args, "[-0,0,false]");
}

TEST_F(WatchpodTest, TheHostsApertureStopsAtATenthOfADegreeFarAway) {
    struct Case {
        double altitude; // m, of the target straight above the camera
        double aperture; // rad
    };
    const Case cases[] = {
        // altitude   aperture
        {1000, 2 * std::atan(0.05)},      {50000, 2 * std::atan(0.001)}, // still above the floor
        {100000, 0.0017453292519943296},  {1000000, 0.0017453292519943296},
        {9999000, 0.0017453292519943296}, // just short of the self-deletion distance
    };
    for (const Case& c : cases) {
        camera("Cam", {"TARGET Tgt"});
        above("Tgt", "Plain", c.altitude);
        sim().frame();
        // The floor exactly; other apertures within the rounding of
        // positions far from the global origin.
        if (c.aperture == 0.0017453292519943296)
            EXPECT_EQ(sim().camera.aperture, c.aperture) << "at " << c.altitude << " m";
        else
            EXPECT_NEAR(sim().camera.aperture, c.aperture, 1e-9) << "at " << c.altitude << " m";
        EXPECT_NE(sim().find("Cam"), nullptr) << "at " << c.altitude << " m";
        endSimulation();
    }
}

TEST_F(WatchpodTest, ANameOfNoVesselStopsTrackingAndKeepsTheName) {
    camera("Cam", {"TARGET Nobody"});
    above("Tgt", "Plain", 1000);
    sim().frame();
    EXPECT_TRUE(calls("cvapiCameraSetAperture").empty());
    EXPECT_EQ(drawHUD("Cam"), kCrosshair);
    EXPECT_EQ(savedTarget("Cam"), "Nobody");
}

TEST_F(WatchpodTest, AsksForItsDeletionBeyond10000KmEvenWithoutTheFocus) {
    struct Case {
        double altitude; // m, of the target straight above the camera
        bool deleted;
    };
    const Case cases[] = {
        // altitude     deleted
        {20000000, true},
        {10000001, true},
        {9999999, false},
        {1000, false},
    };
    for (const Case& c : cases) {
        std::string tag = std::to_string(int(c.altitude));
        host::Vessel& other = above("Other" + tag, "Plain", 5);
        camera("Cam" + tag, {"TARGET Far" + tag});
        above("Far" + tag, "Plain", c.altitude);
        sim().frame(); // measures the distance; asks nothing yet
        EXPECT_TRUE(calls("cvapiDeleteVessel").empty()) << tag;
        sim().setFocus(&other);
        sim().frame();
        std::vector<host::JournalEntry> asked = calls("cvapiDeleteVessel");
        if (c.deleted) {
            ASSERT_EQ(asked.size(), 1u) << tag;
            EXPECT_EQ(asked[0].args, "[\"Cam" + tag + "\",\"Far" + tag + "\"]");
            EXPECT_EQ(sim().find("Cam" + tag), nullptr) << tag;
        } else {
            EXPECT_TRUE(asked.empty()) << tag;
            EXPECT_NE(sim().find("Cam" + tag), nullptr) << tag;
        }
        endSimulation();
    }
}

TEST_F(WatchpodTest, HudModeZeroDrawsNothing) {
    camera("Cam", {"TARGET Tgt"});
    above("Tgt", "Plain", 1000);
    sim().frame();
    EXPECT_TRUE(drawHUD("Cam", 0).empty());
}

TEST_F(WatchpodTest, HudWithoutATargetIsTheCrosshairOnly) {
    camera("Cam");
    RecordingPad pad;
    EXPECT_EQ(drawHUD("Cam", 1, &pad), kCrosshair) << joined(pad.ops);
    ASSERT_EQ(pad.pens.size(), 1u);
    ASSERT_NE(pad.pens[0], nullptr);
    EXPECT_EQ(pad.pens[0]->style, 1);
    EXPECT_EQ(pad.pens[0]->width, 3);
    EXPECT_EQ(pad.pens[0]->colour, 0xFFFFFFu);
    // Until a focused step finds the target, also with a name set.
    object("Cam")->clbkHostMessage(4096, 1, const_cast<char*>("Tgt"));
    above("Tgt", "Plain", 1000);
    EXPECT_EQ(drawHUD("Cam"), kCrosshair);
    // And once the target is gone.
    sim().frame();
    EXPECT_EQ(drawHUD("Cam").size(), kCrosshair.size() + 7);
    sim().destroyVessel(sim().find("Tgt"));
    EXPECT_EQ(drawHUD("Cam"), kCrosshair);
}

TEST_F(WatchpodTest, HudShowsTheTargetsData) {
    camera("Cam", {"TARGET Tgt"});
    above("Tgt", "Clock3", 1000, {"ANSWER 1", "WRITE 12.345"});
    sim().frame();
    std::vector<double> dir = lastNumbers("cvapiCameraSetCockpitDir");
    ASSERT_GE(dir.size(), 2u);
    std::vector<std::string> expected = kCrosshair;
    for (const std::string& line : {
             std::string("PutText 102 76 Altitude\t: 1.000 km"),
             std::string("PutText 102 96 Distance\t: 1.000 km"),
             std::string("PutText 102 116 Velocity\t: 0000 m/s"),
             "PutText 102 156 " + format("Polar   : %03.1f \xB0", dir[0] * kDegPerRad),
             "PutText 102 176 " + format("Azimuth : %03.1f \xB0", dir[1] * kDegPerRad),
             std::string("PutText 102 196 Aperture: 5.72 \xB0"),
             std::string("PutText 102 236 MET: 12.35 s"),
         })
        expected.push_back(line);
    std::vector<std::string> drawn = drawHUD("Cam");
    EXPECT_EQ(drawn, expected) << joined(drawn);
    // The degree sign is the one byte 0xB0, right after the blank.
    ASSERT_GE(drawn.size(), 14u);
    const std::string& aperture = drawn[13];
    EXPECT_EQ(aperture.substr(aperture.size() - 2), std::string(" \xB0", 2)) << aperture;
}

TEST_F(WatchpodTest, TimeQueryOnlyReachesTargetsThatCanTakeIt) {
    struct Case {
        const char* what;
        std::string className;
        std::vector<std::string> lines;
        std::string met; // the last data line
        bool asked;      // the probe saw the query
    };
    const Case cases[] = {
        // what                          class      target's lines                   MET line         asked
        {"answers 1, writes", "Clock3", {"ANSWER 1", "WRITE 1234.5"}, "MET: 1234.50 s", true},
        {"answers 7, writes 0", "Clock3", {"ANSWER 7", "WRITE 0"}, "MET: 0.00 s", true},
        {"answers 0, writes", "Clock3", {"ANSWER 0", "WRITE 12.5"}, "MET: 12.50 s", true}, // result not examined
        {"answers 0, writes nothing", "Clock3", {"ANSWER 0", "WRITE none"}, "MET: --", true},
        {"answers 1, writes nothing", "Clock3", {"ANSWER 1", "WRITE none"}, "MET: --", true},
        {"answers 1, writes NaN", "Clock3", {"ANSWER 1", "WRITE nan"}, "MET: --", true},
        {"answers 1, writes infinity", "Clock3", {"ANSWER 1", "WRITE -inf"}, "MET: --", true},
        {"host class, default answer", "Plain", {}, "MET: --", false},
        {"VESSEL2 class", "Clock2", {}, "MET: --", false},
        {"another camera", "Watchpod", {"TARGET Xeno"}, "MET: --", false},
        {"a camera of another class", "Spotter", {"TARGET Xeno"}, "MET: --", false},
    };
    for (const Case& c : cases) {
        camera("Cam", {"TARGET Tgt"});
        above("Tgt", c.className, 1000, c.lines);
        sim().frame();
        std::vector<std::string> drawn = drawHUD("Cam");
        ASSERT_EQ(drawn.size(), kCrosshair.size() + 7) << c.what << "\n" << joined(drawn);
        EXPECT_EQ(drawn.back(), "PutText 102 236 " + c.met) << c.what;
        EXPECT_EQ(drawn[kCrosshair.size()], "PutText 102 76 Altitude\t: 1.000 km") << c.what;
        EXPECT_EQ(logLinesStartingWith("clock probe Tgt: message 4096 1").size(), c.asked ? 1u : 0u) << c.what;
        EXPECT_TRUE(logLinesStartingWith("VESSEL2 probe").empty()) << c.what << ": " << joined(logLines());
        if (c.className == "Watchpod" || c.className == "Spotter") {
            EXPECT_EQ(savedTarget("Tgt"), "Xeno") << c.what << ": the target camera's name is unchanged";
        }
        endSimulation();
    }
}

} // namespace
