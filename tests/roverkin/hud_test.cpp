// The Roverkin head-up display, drawn on a recording sketchpad, and its
// scenario callbacks through the stand-in host.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "corvane/cvapi.h"
#include "corvane/keys.h"
#include "corvane/vessel.h"
#include "host_fixture.h"

namespace {

constexpr double kRadius = 6371000.0;                                  // m, the host's default body
constexpr double kMass = 5.972e24;                                     // kg
constexpr double kGravity = 6.67259e-11 * kMass / (kRadius * kRadius); // m/s^2
constexpr double kDt = 0.02;                                           // s, the fixture's frame

const char* const kMesh = "g body\nv -1 0 -2\nv 1 0 -2\nv 0 1 2\nf 1 2 3\n";

const std::string kCar = "Mesh = Test/Box\n";

// A sketchpad that writes down every call, one line each, with pens and
// brushes by their colour ("none" for null).
class RecordingPad : public cvapi::Sketchpad {
public:
    std::vector<std::string> calls;
    std::string text; // of the last PutText, as many characters as it was given

    cvapi::Pen* SelectPen(cvapi::Pen* pen) override {
        calls.push_back("SelectPen " + colour(pen));
        return nullptr;
    }
    cvapi::Brush* SelectBrush(cvapi::Brush* brush) override {
        calls.push_back("SelectBrush " + colour(brush));
        return nullptr;
    }
    DWORD SetTextColour(DWORD c) override {
        calls.push_back("SetTextColour " + hex(c));
        return 0;
    }
    bool PutText(int x, int y, const char* str, int len) override {
        calls.push_back("PutText " + std::to_string(x) + " " + std::to_string(y));
        text.assign(str, len);
        return true;
    }
    void DrawLine(int x0, int y0, int x1, int y1) override {
        calls.push_back("DrawLine " + numbers(x0, y0, x1, y1));
    }
    void DrawRectangle(int x0, int y0, int x1, int y1) override {
        calls.push_back("DrawRectangle " + numbers(x0, y0, x1, y1));
    }

private:
    static std::string hex(DWORD c) {
        char s[16];
        std::snprintf(s, sizeof s, "0x%x", static_cast<unsigned>(c));
        return s;
    }
    template <class T> static std::string colour(T* object) { return object ? hex(object->colour) : "none"; }
    static std::string numbers(int a, int b, int c, int d) {
        return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d);
    }
};

class RoverkinHud : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeMesh("Test/Box", kMesh);
    }

    host::Vessel& makeCar(const std::string& extraConfig = "") {
        writeConfig("RK_Car", "Roverkin", kCar + extraConfig);
        return create("Car", "RK_Car", {"POS 10 20", "HEADING 0"});
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            sim().frame();
    }

    // Draws the vehicle's head-up display on a fresh recording sketchpad.
    RecordingPad draw() {
        RecordingPad pad;
        HUDPAINTSPEC hps{};
        EXPECT_TRUE(static_cast<VESSEL3*>(sim().find("Car")->object)->clbkDrawHUD(1, &hps, &pad));
        return pad;
    }
};

TEST_F(RoverkinHud, PedalGaugesScaleWithTheViewport) {
    struct Rect {
        int left, top, right, bottom; // pixels
    };
    struct Row {
        DWORD width, height; // pixels
        bool pressed;        // throttle pedal 1 and brake pedal 0.5, else both 0
        Rect throttleFrame, brakeFrame, throttleBar, brakeBar;
        int textX, textY;
    };
    const Row rows[] = {
        // viewport   pressed  throttle frame         brake frame            throttle bar           brake bar text
        {1000, 800, true, {30, 200, 40, 280}, {42, 200, 52, 280}, {30, 202, 39, 278}, {42, 240, 51, 278}, 30, 358},
        // Released pedals: bars of zero height, still drawn.
        {1000,
         800,
         false,
         {30, 200, 40, 280},
         {42, 200, 52, 280},
         {30, 278, 39, 278},
         {42, 278, 51, 278},
         30,
         358},
        {1920,
         1080,
         true,
         {57, 270, 76, 378},
         {80, 270, 99, 378},
         {58, 272, 75, 375},
         {81, 324, 98, 375},
         57,
         483},
    };
    auto rect = [](const Rect& r) {
        return "DrawRectangle " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
               std::to_string(r.right) + " " + std::to_string(r.bottom);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height) +
                     (r.pressed ? " pressed" : " released"));
        options.viewportWidth = r.width;
        options.viewportHeight = r.height;
        makeCar("Full_Pedal_Time = 0.04\n"); // half a pedal per frame
        if (r.pressed) {
            // Two frames of throttle, the second also with the brake: half a
            // pedal per frame.
            sim().setKey(CVK_NUMPAD8, true);
            frames(1);
            sim().setKey(CVK_NUMPAD2, true);
            frames(1);
            sim().setKey(CVK_NUMPAD8, false);
            sim().setKey(CVK_NUMPAD2, false);
        }
        const RecordingPad pad = draw();
        const std::vector<std::string> expected = {
            "SelectPen 0xff0000",     "SelectBrush none",
            rect(r.throttleFrame),    rect(r.brakeFrame),
            "SelectBrush 0x800000",   rect(r.throttleBar),
            "SetTextColour 0xff0000", "SelectBrush 0x660000aa",
            rect(r.brakeBar),         "PutText " + std::to_string(r.textX) + " " + std::to_string(r.textY),
        };
        EXPECT_EQ(pad.calls, expected);
        endSimulation();
    }
}

TEST_F(RoverkinHud, SpeedIsShownInKilometresPerHourWithItsSign) {
    // One frame of full throttle gives dt Acceleration g; Ctrl + keypad 2
    // takes Brake m/s^2 away, 2 m/s in a second.
    char forward[96];
    std::snprintf(forward, sizeof forward, "Acceleration = %.17g\nFull_Pedal_Time = 0.01\n",
                  12.3456 / (kDt * kGravity));
    struct Row {
        const char* what;
        std::string config;
        std::vector<int> held; // keys held, after a first frame to learn the body's gravity
        int frames;
        const char* text;
    };
    const Row rows[] = {
        // what                 config        held                          frames text
        {"forward 12.3456 m/s", forward, {CVK_NUMPAD8}, 1, "Speed: 44.4 km/h"},
        {"reverse 2 m/s", "Brake = 2\n", {CVK_LCONTROL, CVK_NUMPAD2}, 50, "Speed: -7.2 km/h"},
        {"at rest", "", {}, 0, "Speed: 0.0 km/h"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        makeCar(r.config);
        frames(1);
        for (int k : r.held)
            sim().setKey(k, true);
        frames(r.frames);
        for (int k : r.held)
            sim().setKey(k, false);
        EXPECT_EQ(draw().text, r.text);
        endSimulation();
    }
}

TEST_F(RoverkinHud, SavesNothingOfItsOwnAndStartsAtRestAfterLoading) {
    host::Vessel& car = makeCar("Acceleration = 1\n");
    // Driving, lights on.
    sim().setKey(CVK_LCONTROL, true);
    sim().setKey(CVK_L, true);
    sim().queueKey(CVK_L);
    frames(1);
    sim().setKey(CVK_LCONTROL, false);
    sim().setKey(CVK_L, false);
    sim().setKey(CVK_NUMPAD8, true);
    frames(10);
    sim().setKey(CVK_NUMPAD8, false);
    ASSERT_TRUE(car.lights[0]->IsActive());
    ASSERT_NE(draw().text, "Speed: 0.0 km/h");

    const std::string saved = sim().save();
    EXPECT_EQ(calls("SaveDefaultState", "Car").size(), 1u);
    EXPECT_TRUE(calls("cvapiWriteScenario_string", "Car").empty());
    endSimulation();

    // Loaded again: every line of its block goes to the host's parser as
    // it is, and the vehicle starts at rest with its lights off.
    const host::Scenario scenario = host::Scenario::parse(saved, "saved.scn");
    sim().load(scenario);
    const host::VesselSpec* block = nullptr;
    for (const host::VesselSpec& spec : scenario.vessels)
        if (spec.name == "Car")
            block = &spec;
    ASSERT_NE(block, nullptr);
    std::vector<std::string> parsed;
    for (const host::JournalEntry& e : calls("ParseScenarioLineEx", "Car"))
        parsed.push_back(e.args);
    std::vector<std::string> lines;
    for (const std::string& line : block->lines)
        lines.push_back("[\"" + line + "\"]");
    EXPECT_EQ(parsed, lines);
    for (const auto& light : sim().find("Car")->lights)
        EXPECT_FALSE(light->IsActive());
    const RecordingPad pad = draw();
    EXPECT_EQ(pad.text, "Speed: 0.0 km/h");
    ASSERT_EQ(pad.calls.size(), 10u);
    EXPECT_EQ(pad.calls[5], "DrawRectangle 31 267 40 267") << "throttle bar of zero height at 1024 x 768";
}

} // namespace
