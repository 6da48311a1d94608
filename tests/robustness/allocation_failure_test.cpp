// No exception crosses the host interface, also when allocations fail.
//
// This program replaces the global operator new (the module libraries it
// loads resolve to it too) so that the Nth allocation from a given point
// fails: the throwing forms throw std::bad_alloc, the nothrow forms return
// null. For every N until an object's whole life passes without a failure,
// each module's cvcInit, every callback the host calls, and cvcExit are
// called the way the host calls them; an exception leaving any of them is
// an error. With the journal on, every host operation the module calls
// allocates, so failures hit the host's operations inside the callbacks as
// well as the modules' own allocations.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "corvane/vessel.h"
#include "host/hud/hud.h"
#include "host/reading.h"
#include "host_fixture.h"

// The replacements below pair malloc with free on purpose; GCC cannot see
// that the operator delete it is told of here is the one these make.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

// Allocations left before the one that fails; negative: none fails.
long countdown = -1;
long injected = 0; // failures injected so far

bool failNow() {
    if (countdown < 0)
        return false;
    if (countdown-- == 0) {
        ++injected;
        return true;
    }
    return false;
}

void* allocate(std::size_t n) {
    return std::malloc(n ? n : 1);
}

} // namespace

void* operator new(std::size_t n) {
    void* p = failNow() ? nullptr : allocate(n);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t n) {
    return ::operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return failNow() ? nullptr : allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return failNow() ? nullptr : allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

class AllocationFailure : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeMesh("Test/Car", "g body\nv -1 0 -2\nv 1 0 -2\nv 0 1 2\nf 1 2 3\n"
                              "g fr\nv 0.7 0 1.5\nv 0.8 0 1.5\nv 0.75 0.25 1.5\nf 4 5 6\n"
                              "g rr\nv 0.7 0 -1.5\nv 0.8 0 -1.5\nv 0.75 0.25 -1.5\nf 7 8 9\n"
                              "g wheel\nv 0 1 0\nv 0 1.2 0\nv 0.1 1.1 0\nf 10 11 12\n");
        // Every allocation the vehicle makes: group lists, middle axles,
        // animation components, the steering wheel.
        writeConfig("Car", "Roverkin",
                    "Mesh = Test/Car\nFront_Right_Groups = 1\nFront_Left_Groups = 1\nRear_Right_Groups = 2\n"
                    "Rear_Left_Groups = 2\nSteering_Wheel_Groups = 3\nMiddle_Axles_N = 2\nMiddle_Groups_1 = 1 2\n"
                    "Four_Wheels_Steering = TRUE\nListen_From = Car\n");
        writeConfig("Cam", "Watchpod");
        writeConfig("Tower", "ZellarinOmbilic");
        writeConfig("Gantry", "ZellarinPortique");
        writeConfig("Box", "");
        writeMesh("Zellarin/Ombilic", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf 1 2 3\n");
        writeMesh("Zellarin/Portique", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf 1 2 3\n");
    }

    // One object's whole life, as the host drives it, on a record of its
    // own, with allocation n from the start of cvcInit failing. Returns the
    // text of an exception that left a module ("" for none).
    std::string life(host::Vessel& record, const host::ConfigFile& config, const host::VesselSpec& spec, long n) {
        host::ConfigReading cfg{&config, &record};
        host::ScenarioReading reading;
        reading.spec = &spec;
        reading.vessel = &record;
        VESSELSTATUS2 status = record.status;
        std::string saved;
        saved.reserve(4096);
        host::ScenarioWriting writing{&saved, &record};
        host::RecordingSketchpad pad;
        HUDPAINTSPEC paint{1024, 768, 512, 384, 768 / 40.0, 768 / 60};
        char keys[256] = {};
        keys[0x48] = static_cast<char>(0x80); // keypad 8
        keys[0x1D] = static_cast<char>(0x80); // Ctrl
        keys[0x22] = static_cast<char>(0x80); // G
        keys[0xC8] = static_cast<char>(0x80); // Up
        double met = 0;
        std::string escaped;
        escaped.reserve(256);
        sim().acting = &record;
        countdown = n;
        try {
            VESSEL* object = record.module->cvcInit(&record, 1);
            if (object) {
                VESSEL2* cb = static_cast<VESSEL2*>(object);
                cb->clbkSetClassCaps(&cfg);
                sim().reading = &reading;
                cb->clbkLoadStateEx(&reading, &status);
                sim().reading = nullptr;
                cb->clbkPostCreation();
                cb->clbkConsumeDirectKey(keys);
                cb->clbkConsumeBufferedKey(0x22, true, keys);
                cb->clbkConsumeBufferedKey(0x13, true, keys);
                cb->clbkPreStep(0, 0.02, 0);
                cb->clbkPostStep(0.02, 0.02, 0);
                cb->clbkSaveState(&writing);
                if (object->Version() >= 2) {
                    VESSEL3* cb3 = static_cast<VESSEL3*>(object);
                    cb3->clbkDrawHUD(1, &paint, &pad);
                    cb3->clbkHostMessage(4096, 1, &met);
                }
                record.module->cvcExit(object);
            }
        } catch (const std::exception& e) {
            countdown = -1;
            escaped = e.what();
        } catch (...) {
            countdown = -1;
            escaped = "an exception of an unknown type";
        }
        countdown = -1;
        sim().reading = nullptr;
        sim().acting = nullptr;
        return escaped;
    }
};

TEST_F(AllocationFailure, NoExceptionLeavesAModule) {
    struct Case {
        const char* cls;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // class   scenario lines
        {"Car", {"POS 0 0", "HEADING 10"}},
        {"Cam", {"POS 0 0", "TARGET Box"}},
        {"Tower", {"POS 0 0", "OmbHT_STATUS 1", "SAVEVAR"}},
        {"Gantry", {"POS 0 0", "Bloc_PROC 0.5"}},
    };
    create("Box", "Box", {"POS 0 0.001"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        host::Vessel& v = create(c.cls, c.cls, c.lines);
        sim().setFocus(&v);
        const host::ConfigFile config = host::ConfigFile::load(root() + "/Config/" + c.cls + ".cfg");
        const host::VesselSpec spec{c.cls, c.cls, c.lines, "", 0, 0, {}};
        long failurePoints = 0;
        for (long n = 0;; ++n) {
            // A record of its own for each life, like the one the host made.
            auto record = std::make_unique<host::Vessel>();
            record->name = v.name;
            record->className = v.className;
            record->module = v.module;
            record->status = v.status;
            const long before = injected;
            const std::string escaped = life(*record, config, spec, n);
            ASSERT_EQ(escaped, "") << "an exception left the module when allocation " << n << " failed";
            if (injected == before)
                break; // the whole life ran without reaching allocation n
            ++failurePoints;
        }
        // The failures did reach the module: its very first allocation is
        // the object itself, and cvcInit then returns null.
        EXPECT_GT(failurePoints, 10);
        std::printf("%s: %ld allocations failed in turn\n", c.cls, failurePoints);
        auto record = std::make_unique<host::Vessel>();
        record->name = v.name;
        countdown = 0;
        VESSEL* none = v.module->cvcInit(record.get(), 1);
        countdown = -1;
        EXPECT_EQ(none, nullptr);
        // The simulation goes on.
        step(0.1);
    }
}

} // namespace
