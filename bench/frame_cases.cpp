#include "frame_cases.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/keys.h"
#include "corvane/vessel.h"
#include "host/error.h"

namespace bench {

const CaseInfo kCases[] = {
    {Case::Bare, "bare", "host frame, one crate (no module)"},
    {Case::Car, "car", "Roverkin car, throttle + steering held"},
    {Case::Tower, "tower", "umbilical tower stepping"},
    {Case::Gantry, "gantry", "service gantry, tower travelling (key held)"},
    {Case::Camera, "camera", "Watchpod tracking a crate (+ the crate)"},
    {Case::Cars, "cars", "N Roverkin cars driving"},
    {Case::Scale, "scale", "N cars, N/10 towers, N/10 gantries, 10 cameras"},
    {Case::Listeners, "listeners", "N Roverkin cars listening to another vessel"},
};
const int kCaseCount = sizeof kCases / sizeof kCases[0];

const CaseInfo* findCase(const char* name) {
    for (const CaseInfo& c : kCases)
        if (std::strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

namespace {

// The pad of the shipped scenarios, degrees.
constexpr double kPadLng = -80.6041, kPadLat = 28.6083;
// Degrees of latitude in one metre on the default body (radius 6371 km).
constexpr double kDegPerMetre = 360.0 / (2.0 * 3.14159265358979323846 * 6371000.0);

// Frames that bring a held key's effect to its steady state: the example
// car presses its pedal fully in 0.6 s and reaches its 180 km/h top speed
// in about 13 s (650 frames); after that its speed is held there and every
// frame does the same work.
constexpr int kSettleFrames = 1000;

// Frames of one key callback given to every car of the Cars case so that
// each one drives and steers without the focus: the pedal and the
// steering have moved, and the car keeps that speed and lock from then on.
constexpr int kDriverFrames = 50;

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7f", v);
    return text;
}

std::vector<std::string> at(double lng, double lat, double headingDeg) {
    return {"POS " + number(lng) + " " + number(lat), "HEADING " + number(headingDeg)};
}

// The gantry's tower goes back while Down is held and forward under Up; it
// turns round between a quarter and the whole of its travel, so it moves
// in every frame (its animation is the gantry's first).
void driveGantry(Running& run) {
    const double state = run.gantry->animations.at(0).state;
    if (state < 0.25)
        run.gantryUp = true;
    else if (state > 0.9)
        run.gantryUp = false;
    run.sim->setKey(CVK_UP, run.gantryUp);
    run.sim->setKey(CVK_DOWN, !run.gantryUp);
}

void fail(const std::string& what) {
    throw host::Error("frame case not in motion: " + what);
}

// A case whose vessels stand still would time an idle frame: after its
// start-up every case must be doing what it stands for.
void checkInMotion(Running& run) {
    host::Simulation& sim = *run.sim;
    switch (run.id) {
    case Case::Bare:
    case Case::Tower:
        break;
    case Case::Car:
    case Case::Cars:
    case Case::Scale:
    case Case::Listeners:
        for (size_t i = 0; i < sim.vesselCount(); ++i)
            if (sim.byIndex(i)->className.rfind("Roverkin", 0) == 0 && !(sim.byIndex(i)->groundSpeed > 0))
                fail(sim.byIndex(i)->name + " does not move");
        break;
    case Case::Gantry: {
        const double before = run.gantry->animations.at(0).state;
        frame(run);
        if (run.gantry->animations.at(0).state == before)
            fail("the gantry's tower does not travel");
        if (std::strncmp(sim.debugBuffer, "Transfert portique", 18) != 0)
            fail(std::string("the gantry's status line reads '") + sim.debugBuffer + "'");
        break;
    }
    case Case::Camera:
        if (sim.camera.vessel != sim.find("Cam") || !(sim.camera.aperture > 0) ||
            sim.camera.aperture == host::CameraState{}.aperture)
            fail("the camera does not track its target");
        break;
    }
}

// `count` Roverkin cars on a grid 20 m apart, north-east of the pad.
std::vector<host::Vessel*> addCars(host::Simulation& sim, int count, const char* className = "RoverkinCar") {
    const int columns = 32;
    const double dLng = 20 * kDegPerMetre / 0.8779; // cos 28.6 degrees
    const double dLat = 20 * kDegPerMetre;
    std::vector<host::Vessel*> cars;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Car%04d", i);
        cars.push_back(&sim.createVessel(name, className,
                                         at(kPadLng + dLng * (i % columns), kPadLat + dLat * (i / columns), 0)));
    }
    return cars;
}

// Sets every car driving in circles; the first one gets the focus and the
// held keys.
void driveCars(host::Simulation& sim, const std::vector<host::Vessel*>& cars) {
    // Only the focus vessel gets the key state each frame: give the others
    // their driver's keys straight through their key callback.
    char keys[256] = {};
    keys[CVK_NUMPAD8] = keys[CVK_NUMPAD6] = static_cast<char>(0x80);
    for (host::Vessel* car : cars)
        for (int i = 0; i < kDriverFrames; ++i)
            static_cast<VESSEL2*>(car->object)->clbkConsumeDirectKey(keys);
    sim.setFocus(cars.front());
    sim.setKey(CVK_NUMPAD8, true);
    sim.setKey(CVK_NUMPAD6, true);
}

// An installation tree beside the shipped one, for the Listeners case: the
// shipped tree's folders linked, its classes copied, and a car class that
// listens to the vessel "Base".
std::string listenersRoot() {
    namespace fs = std::filesystem;
    const fs::path shipped = CORVANE_SOURCE_DIR "/examples";
    fs::path root = fs::temp_directory_path() / "corvane-bench-listeners-XXXXXX";
    std::string pattern = root.string();
    if (!mkdtemp(pattern.data()))
        throw host::Error("cannot make a folder for the listeners case");
    root = pattern;
    for (const fs::directory_entry& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "Config")
            fs::create_directory_symlink(e.path(), root / e.path().filename());
    fs::create_directory(root / "Config");
    for (const fs::directory_entry& e : fs::directory_iterator(shipped / "Config"))
        fs::copy_file(e.path(), root / "Config" / e.path().filename());
    std::ifstream car(shipped / "Config" / "RoverkinCar.cfg");
    std::ofstream listener(root / "Config" / "RoverkinListener.cfg");
    listener << car.rdbuf() << "\nListen_From = Base\n";
    return root.string();
}

} // namespace

void start(Running& run, Case id, int count) {
    stop(run);
    run.id = id;
    const bool many = id == Case::Cars || id == Case::Scale || id == Case::Listeners;
    run.count = many ? std::max(count, 1) : 1;
    run.gantry = nullptr;
    run.gantryUp = false;

    host::Options options;
    if (id == Case::Listeners)
        run.root = listenersRoot();
    options.root = id == Case::Listeners ? run.root : CORVANE_SOURCE_DIR "/examples";
    options.modulesDir = CORVANE_MODULE_DIR;
    options.logPath = ""; // no log file
    run.sim = std::make_unique<host::Simulation>(options);
    host::Simulation& sim = *run.sim;
    sim.journal().keepInMemory(false);
    sim.journal().streamTo(nullptr);

    switch (id) {
    case Case::Bare:
        sim.createVessel("Crate1", "Crate", at(kPadLng, kPadLat, 0));
        break;
    case Case::Car:
        sim.createVessel("Car", "RoverkinCar", at(kPadLng, kPadLat, 0));
        sim.setKey(CVK_NUMPAD8, true);
        sim.setKey(CVK_NUMPAD6, true);
        break;
    case Case::Tower:
        sim.createVessel("Tower", "ZellarinOmbilic", {"POS -80.60395 28.60835", "HEADING 270", "ALT 13"});
        break;
    case Case::Gantry:
        run.gantry =
            &sim.createVessel("Gantry", "ZellarinPortique", {"POS -80.6040 28.6083", "HEADING 90", "ALT 13.613"});
        driveGantry(run);
        break;
    case Case::Camera: {
        host::Vessel& cam = sim.createVessel("Cam", "Watchpod", {"POS -80.6041 28.6083", "TARGET Box"});
        sim.createVessel("Box", "Crate", at(kPadLng, kPadLat + 300 * kDegPerMetre, 0));
        sim.setFocus(&cam);
        break;
    }
    case Case::Cars:
        driveCars(sim, addCars(sim, run.count));
        break;
    case Case::Listeners: {
        // The listened-to vessel comes last, so that a lookup by walking
        // the vessel list would pass every car first.
        std::vector<host::Vessel*> cars = addCars(sim, run.count, "RoverkinListener");
        sim.createVessel("Base", "Crate", at(kPadLng, kPadLat - 100 * kDegPerMetre, 0));
        driveCars(sim, cars);
        break;
    }
    case Case::Scale: {
        // Cars on their grid; beside it, rows of towers and gantries 100 m
        // apart, and cameras each tracking one of the cars.
        std::vector<host::Vessel*> cars = addCars(sim, run.count);
        const double dLng = 100 * kDegPerMetre / 0.8779;
        const double south = kPadLat - 200 * kDegPerMetre;
        char name[32];
        for (int i = 0; i < std::max(run.count / 10, 1); ++i) {
            std::snprintf(name, sizeof name, "Tower%04d", i);
            sim.createVessel(name, "ZellarinOmbilic", {"POS " + number(kPadLng + dLng * i) + " " + number(south)});
            std::snprintf(name, sizeof name, "Gantry%04d", i);
            sim.createVessel(name, "ZellarinPortique",
                             {"POS " + number(kPadLng + dLng * i) + " " + number(south - 100 * kDegPerMetre)});
        }
        for (int i = 0; i < 10; ++i) {
            std::snprintf(name, sizeof name, "Cam%02d", i);
            sim.createVessel(name, "Watchpod",
                             {"POS " + number(kPadLng - dLng * (i + 1)) + " " + number(kPadLat),
                              "TARGET " + cars[i % cars.size()]->name});
        }
        driveCars(sim, cars);
        break;
    }
    }
    // The cars of the Cars and Scale cases are already at speed; the focus
    // one keeps accelerating, which costs the same arithmetic.
    const int settle = many ? 10 : kSettleFrames;
    for (int i = 0; i < settle; ++i)
        frame(run);
    checkInMotion(run);
}

void frame(Running& run) {
    if (run.gantry)
        driveGantry(run);
    run.sim->frame();
}

void stop(Running& run) {
    run.gantry = nullptr;
    run.sim.reset();
    if (!run.root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(run.root, ignored);
        run.root.clear();
    }
}

double medianFrameNs(Running& run, int batches, int frames) {
    std::vector<double> ns;
    for (int b = 0; b < batches; ++b) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
            frame(run);
        const auto t1 = std::chrono::steady_clock::now();
        ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / frames);
    }
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2];
}

} // namespace bench
