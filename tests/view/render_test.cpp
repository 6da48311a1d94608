// The 3D view drawn for real (offscreen, Mesa's software rasteriser) with
// checks of its pixels: vessels where their positions project, animations
// as the host defines them, lights by night, the cockpit camera's aim and
// the head-up display over the picture.
#include <cmath>

#include "host/key_script.h"
#include "host_fixture.h"
#include "render_image.h"
#include "view/picture.h"
#include "view/vessel_pose.h"
#include "view/view_camera.h"

namespace {

constexpr int kWidth = 256, kHeight = 192; // pixels of every test picture

// The place of the tests, as in the examples: a launch pad (degrees).
constexpr double kLng = -80.604, kLat = 28.608;

// A scenario's POS line for a point east and north (m) of that place.
std::string pos(double east, double north) {
    const double degreesPerMetre = 180.0 / (M_PI * 6371000.0);
    return "POS " + std::to_string(kLng + east * degreesPerMetre / std::cos(kLat * M_PI / 180.0)) + " " +
           std::to_string(kLat + north * degreesPerMetre);
}

class ViewRender : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        options.viewportWidth = kWidth;
        options.viewportHeight = kHeight;
        std::string error;
        context = view::OffscreenContext::create(kWidth, kHeight, &error);
        ASSERT_TRUE(context) << error;
        renderer = std::make_unique<view::SceneRenderer>();
    }
    void TearDown() override {
        renderer.reset();
        context.reset();
        HostFixture::TearDown();
    }
    view::ViewCamera camera(view::CameraMode mode, view::OrbitControl orbit = {}) {
        return view::cameraFor(sim(), mode, orbit, double(kWidth) / kHeight, &ground);
    }
    // With CORVANE_TEST_PICTURES set to a folder, every picture is kept
    // there as TEST-N.png to be looked at.
    Image render(const view::ViewCamera& c, bool hud = false) {
        renderer->draw(sim(), c, kWidth, kHeight, hud);
        Image image{kWidth, kHeight, renderer->readRgba(kWidth, kHeight)};
        if (const char* folder = std::getenv("CORVANE_TEST_PICTURES")) {
            const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            view::writePng(image.rgba, kWidth, kHeight,
                           std::string(folder) + "/" + name + "-" + std::to_string(pictures++) + ".png", nullptr);
        }
        return image;
    }
    // Pixel of a point in a vessel's frame (m).
    glm::dvec2 pixelOf(const view::ViewCamera& c, const host::Vessel& v, glm::dvec3 point) {
        glm::dvec2 p(-1.0);
        EXPECT_TRUE(view::projectToPixel(c, view::vesselPose(sim().body(), v).toBody(point), kWidth, kHeight, &p));
        return p;
    }
    void hold(const char* key, bool down) { sim().setKey(host::findKey(key)->scanCode, down); }

    // A car of boxes: body, four wheels, and a light mark on the outer face
    // of the rear right wheel, at its upper front corner, which turns with
    // that wheel.
    void writeCar() {
        ObjBoxes car;
        car.box("body", {-0.9, 0.45, -2.2}, {0.9, 1.4, 2.2});
        for (double z : {-1.35, 1.35}) // rear right, rear left, front right, front left
            for (double side : {1.0, -1.0})
                car.box("wheel", {side > 0 ? 0.7 : -0.95, 0.0, z - 0.33},
                        {side > 0 ? 0.95 : -0.7, 0.66, z + 0.33});
        car.box("wheel_mark", {0.95, 0.56, -1.18}, {1.0, 0.66, -1.04});
        writeMesh("TestCar", car.text);
        // Groups: 0 body, 1 rear right, 2 rear left, 3 front right, 4 front left, 5 the mark.
        writeConfig(
            "TestCar", "Roverkin",
            "Mesh = TestCar\nEmpty_Mass = 1200\nAcceleration = 0.4\nMax_Speed = 100\n"
            "Rear_Right_Groups = 1 5\nRear_Left_Groups = 2\nFront_Right_Groups = 3\nFront_Left_Groups = 4\n");
    }

    std::unique_ptr<view::OffscreenContext> context;
    std::unique_ptr<view::SceneRenderer> renderer;
    view::GroundSpot ground;
    int pictures = 0;
};

TEST_F(ViewRender, CarAppearsWhereItsPositionProjectsAndMovesAsItDrives) {
    writeCar();
    host::Vessel& car = create("Car", "TestCar", {pos(0, 0), "HEADING 0"});
    sim().setFocus(&car);
    step(0.1);
    const view::ViewCamera still = camera(view::CameraMode::Orbit);
    const glm::dvec3 middle(0.0, 0.9, 0.0); // m, the body's centre, car frame
    const Image before = render(still);
    const Image::Blob a = before.find(isRed);
    ASSERT_GT(a.count, 200) << "the car's body is drawn";
    const glm::dvec2 expectedA = pixelOf(still, car, middle);
    const double tolerance = 6.0; // pixels: a box's visible faces are not centred on its centre
    EXPECT_LT(glm::length(a.centre - expectedA), tolerance)
        << "drawn at (" << a.centre.x << ", " << a.centre.y << "), projects to (" << expectedA.x << ", "
        << expectedA.y << ")";

    hold("Numpad8", true);
    step(2.0);
    hold("Numpad8", false);
    ASSERT_GT(car.distance, 3.0) << "the car drove";
    const Image after = render(still); // the same camera: the car has left its place
    const Image::Blob b = after.find(isRed);
    ASSERT_GT(b.count, 100);
    const glm::dvec2 expectedB = pixelOf(still, car, middle);
    EXPECT_GT(glm::length(b.centre - a.centre), 10.0) << "the car moved in the picture";
    EXPECT_LT(glm::length(b.centre - expectedB), tolerance)
        << "drawn at (" << b.centre.x << ", " << b.centre.y << "), projects to (" << expectedB.x << ", "
        << expectedB.y << ")";
}

TEST_F(ViewRender, MarkedWheelTurnsWithItsAnimationState) {
    writeCar();
    host::Vessel& car = create("Car", "TestCar", {pos(0, 0), "HEADING 0"});
    sim().setFocus(&car);
    step(0.02);
    // The animation that spins the rear right wheel and its mark (group 5).
    host::Animation* spin = nullptr;
    glm::dvec3 axle(0.0); // m, car frame: the point the module turns the wheel about
    for (host::Animation& anim : car.animations)
        for (const host::AnimationComponent* c : anim.components)
            if (c->transform && c->transform->ngrp == 2 && c->transform->grp[1] == 5) {
                spin = &anim;
                axle = view::toGlm(static_cast<const MGROUP_ROTATE*>(c->transform)->ref);
            }
    ASSERT_TRUE(spin);
    // From the car's right: its front is to the right of the picture.
    const view::ViewCamera side = camera(view::CameraMode::Orbit, {M_PI / 2, 0.05, 4.0});
    const glm::dvec2 hub = pixelOf(side, car, {0.97, axle.y, axle.z}); // on the wheel's outer face
    auto isMark = [](int r, int g, int b) { return r > 170 && g > 170 && b > 150; };
    // Where the mark is about the axle as modelled, in the picture: 0
    // degrees ahead (to the right), 90 up.
    const glm::dvec3 mark(0.975, 0.61, -1.11); // m, car frame, the mark's centre
    const double modelled = std::atan2(mark.y - axle.y, mark.z - axle.z) * 180.0 / M_PI;
    for (double state : {0.0, 0.25, 0.5, 0.75}) { // turns of the wheel
        spin->state = state;
        const Image picture = render(side);
        const Image::Blob seenMark = picture.find(isMark);
        ASSERT_GT(seenMark.count, 4) << "state " << state;
        const glm::dvec2 d = seenMark.centre - hub;
        const double seen = std::atan2(-d.y, d.x) * 180.0 / M_PI;
        // Rolling forwards (the state growing) the top of the wheel goes ahead.
        const double expected = modelled - 360.0 * state;
        const double off = std::remainder(seen - expected, 360.0);
        EXPECT_LT(std::fabs(off), 15.0)
            << "state " << state << ": the mark is at " << seen << " degrees, expected " << expected
            << " (axle at y " << axle.y << ", z " << axle.z << ")";
    }
}

TEST_F(ViewRender, GantryTowerIsDrawnWhereItsTravelPutsIt) {
    ObjBoxes gantry;
    for (int g = 0; g < 42; ++g) {
        if (g == 3)
            gantry.box("tower_fin", {-4, 0, -4}, {4, 30, 4}); // "fin": painted red
        else
            gantry.text += "g part" + std::to_string(g) + "\n";
    }
    writeMesh("Zellarin/Portique", gantry.text);
    writeConfig("ZellarinPortique", "ZellarinPortique");
    struct Case {
        const char* proc; // the tower's travel, 0..1 (1 as modelled)
        double shiftZ;    // m along the gantry's z where the box is drawn
    };
    const Case cases[] = {
        // proc            shiftZ
        {"Portique_PROC 1", 0.0},
        {"Portique_PROC 0", 65.0}, // the travel's shift (0, 0, -65) undone
    };
    std::vector<glm::dvec2> seen;
    for (const Case& c : cases) {
        endSimulation();
        host::Vessel& g = create("Gantry", "ZellarinPortique", {pos(0, 0), "HEADING 0", c.proc});
        sim().setFocus(&g);
        const view::ViewCamera high = camera(view::CameraMode::Orbit, {M_PI / 2, 0.6, 160.0});
        const Image picture = render(high);
        const Image::Blob tower = picture.find(isRed);
        ASSERT_GT(tower.count, 20) << c.proc;
        const glm::dvec2 expected = pixelOf(high, g, {0.0, 15.0, c.shiftZ});
        EXPECT_LT(glm::length(tower.centre - expected), 5.0)
            << c.proc << ": drawn at (" << tower.centre.x << ", " << tower.centre.y << "), expected ("
            << expected.x << ", " << expected.y << ")";
        seen.push_back(tower.centre);
    }
    EXPECT_GT(glm::length(seen[1] - seen[0]), 30.0) << "the tower moved in the picture";
}

// An umbilical tower of boxes (four orange arms, a grey tower) beside a
// launch vehicle, as in the launch-pad example.
class TowerScene : public ViewRender {
protected:
    void SetUp() override {
        ViewRender::SetUp();
        ObjBoxes tower;
        tower.box("ArmHT", {-0.4, 0.9, 2.35}, {0.4, 1.5, 8.0})
            .box("ArmHF", {-0.4, -0.4, 0.27}, {0.4, 0.2, 6.0})
            .box("ArmBT", {-0.4, -0.2, 2.2}, {0.4, 0.4, 8.0})
            .box("ArmBF", {-0.4, -2.9, 1.165}, {0.4, -2.3, 6.0})
            .box("Tower", {-1.5, -13.0, -1.5}, {1.5, 30.0, 1.5});
        writeMesh("Zellarin/Ombilic", tower.text);
        writeConfig("ZellarinOmbilic", "ZellarinOmbilic");
        writeMesh("TestRocket", ObjBoxes().box("body", {-1.5, 0, -1.5}, {1.5, 40, 1.5}).text);
        writeConfig("Rocket", "", "HostClass = LaunchVehicle\nAcceleration = 12\nSize = 20\nMesh = TestRocket\n");
    }
    host::Vessel& build(const std::string& localTime) {
        writeFile("Scenarios/pad.scn", "LOCALTIME " + localTime +
                                           "\nFOCUS Rocket\nVESSEL Tower ZellarinOmbilic\n  " + pos(0, 0) +
                                           "\n  HEADING 270\n  ALT 13\nEND\nVESSEL Rocket Rocket\n  " +
                                           pos(12, 0) + "\n  HEADING 0\nEND\n");
        sim().load(host::Scenario::load(root() + "/Scenarios/pad.scn"));
        step(0.1);
        return *sim().find("Tower");
    }
};

TEST_F(TowerScene, UmbilicalArmsSwingAwayAfterLiftOff) {
    host::Vessel& tower = build("12");
    // From the tower's side, and kept there while the rocket climbs.
    sim().setFocus(&tower);
    const view::ViewCamera fixed = camera(view::CameraMode::Orbit, {M_PI / 2, 0.1, 50.0});
    const Image before = render(fixed);
    ASSERT_GT(before.find(isOrange).count, 30) << "the arms are drawn";
    // The tower watches the focus vessel's engine and height.
    sim().setFocus(sim().find("Rocket"));
    sim().find("Rocket")->engines.main = 1.0;
    step(4.0);
    const Image after = render(fixed);
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            changed += isOrange(before.at(x, y)[0], before.at(x, y)[1], before.at(x, y)[2]) !=
                       isOrange(after.at(x, y)[0], after.at(x, y)[1], after.at(x, y)[2]);
    EXPECT_GT(changed, 30) << "pixels that became or stopped being arm";
    EXPECT_NE(tower.animations[0].state, 1.0) << "the HT arm's progress left 1";
}

TEST_F(TowerScene, LaunchVehicleShowsItsFlameWhileItsEngineBurns) {
    build("12");
    host::Vessel& rocket = *sim().find("Rocket");
    sim().setFocus(&rocket);
    rocket.engines.main = 1.0;
    step(1.5); // some 13 m up: the flame is in the air
    struct Case {
        double engine; // main engine level
        bool flame;
    };
    const Case cases[] = {
        // engine  flame
        {1.0, true},
        {0.0, false}, // the same moment with the engine cut
    };
    for (const Case& k : cases) {
        rocket.engines.main = k.engine;
        const view::ViewCamera c = camera(view::CameraMode::Orbit, {0.0, 0.1, 60.0});
        const Image picture = render(c);
        const glm::dvec2 below = pixelOf(c, rocket, {0.0, -4.0, 0.0}); // in the flame, under the rocket
        const double luma = picture.luma(int(below.x), int(below.y));
        if (k.flame)
            EXPECT_GT(luma, 200.0) << "engine " << k.engine;
        else
            EXPECT_LT(luma, 160.0) << "engine " << k.engine;
    }
}

TEST_F(TowerScene, NightIsDarkerThanDayAndTheLampsShowAtNight) {
    struct Lit {
        double mean;        // the picture's mean lightness, 0..255
        double lampsBright; // the least lightness at the tower's lamps
    };
    auto look = [&](const char* localTime) {
        endSimulation();
        host::Vessel& tower = build(localTime);
        sim().setFocus(&tower);
        ground.placed = false;
        const view::ViewCamera c = camera(view::CameraMode::Orbit, {M_PI, 0.35, 70.0});
        const Image picture = render(c);
        Lit lit{picture.meanLuma(), 255.0};
        for (const host::ExhaustSprite& lamp : tower.exhausts) {
            const glm::dvec2 p = pixelOf(c, tower, view::toGlm(lamp.pos));
            const int x = int(p.x), y = int(p.y);
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
                lit.lampsBright = std::min(lit.lampsBright, picture.luma(x, y));
        }
        return lit;
    };
    const Lit day = look("12");
    const Lit night = look("0");
    EXPECT_LT(night.mean, 0.4 * day.mean) << "day " << day.mean << ", night " << night.mean;
    EXPECT_GT(night.lampsBright, 3.0 * night.mean) << "lamps " << night.lampsBright << " over " << night.mean;
}

// A Watchpod aims its cockpit camera at its target: the target is drawn at
// the middle of the picture, above the horizon or below it.
TEST_F(ViewRender, WatchpodCockpitViewCentresItsTarget) {
    writeConfig("Watchpod", "Watchpod");
    writeMesh("TargetCar", ObjBoxes().box("body", {-4, -4, -4}, {4, 4, 4}).text); // "car": painted red
    writeConfig("Target", "", "Mesh = TargetCar\nSize = 4\n");
    struct Case {
        const char* what;
        double podAlt, targetAlt; // m above the ground
        double east, north;       // m from the pod to the target
    };
    const Case cases[] = {
        // what             podAlt targetAlt east  north
        {"above the horizon", 2, 150, 80, 300},
        {"below the horizon", 200, 5, -120, 250},
    };
    for (const Case& c : cases) {
        endSimulation();
        create("Target", "Target", {pos(c.east, c.north), "ALT " + std::to_string(c.targetAlt)});
        host::Vessel& pod = create("Cam", "Watchpod",
                                   {pos(0, 0), "HEADING 30", "ALT " + std::to_string(c.podAlt), "TARGET Target"});
        sim().setFocus(&pod);
        step(0.1);
        const Image picture = render(camera(view::CameraMode::Cockpit));
        const Image::Blob target = picture.find(isRed);
        ASSERT_GT(target.count, 3) << c.what;
        const glm::dvec2 middle(kWidth / 2.0, kHeight / 2.0);
        EXPECT_LT(glm::length(target.centre - middle), 3.0)
            << c.what << ": drawn at (" << target.centre.x << ", " << target.centre.y << ")";

        // The head-up display over it: the crosshair's upper arm.
        const Image withHud = render(camera(view::CameraMode::Cockpit), true);
        const int x = kWidth / 2, y = kHeight / 4;
        EXPECT_GT(std::fabs(withHud.luma(x, y) - picture.luma(x, y)) +
                      std::abs(withHud.at(x, y)[1] - picture.at(x, y)[1]),
                  40.0)
            << c.what << ": the crosshair is drawn over the view";
    }
}

TEST_F(ViewRender, StatusLineIsDrawnAlongTheBottom) {
    writeConfig("Crate", "", "Size = 1\n");
    host::Vessel& crate = create("Crate", "Crate", {pos(0, 0)});
    sim().setFocus(&crate);
    const view::ViewCamera c = camera(view::CameraMode::Orbit);
    const Image plain = render(c, true);
    std::snprintf(sim().debugBuffer, sizeof sim().debugBuffer, "Status: all parts at rest");
    const Image status = render(c, true);
    const int band = status.differingPixels(plain, 20);
    EXPECT_GT(band, kWidth * 10) << "the band and its text";
    int above = 0; // pixels changed above the band
    for (int y = 0; y < kHeight - 24; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int k = 0; k < 3; ++k)
                if (std::abs(status.at(x, y)[k] - plain.at(x, y)[k]) > 20) {
                    ++above;
                    break;
                }
    EXPECT_EQ(above, 0);
}

} // namespace
