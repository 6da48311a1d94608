// Once a vessel is running, its frames allocate nothing on the heap: this
// program replaces the global operator new with one that counts, and steps
// each frame case of bench/ after its start-up.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "frame_cases.h"

namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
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

namespace {

// Allocations made by `frames` frames of a case after its start-up.
long allocationsOver(bench::Case id, int frames, int count = 1) {
    bench::Running run;
    bench::start(run, id, count);
    const long before = allocations.load();
    for (int i = 0; i < frames; ++i)
        bench::frame(run);
    const long made = allocations.load() - before;
    bench::stop(run);
    return made;
}

// The cases' towers write their sound library log into the working folder:
// run in a folder of our own.
class FrameAllocations : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer brings its own operator new, which modules built
        // with it bind to while this program's delete is bound to ours.
        GTEST_SKIP() << "counting allocations needs a build without AddressSanitizer";
#endif
    }
    static void SetUpTestSuite() {
        char made[] = "/tmp/corvane-alloc-XXXXXX";
        ASSERT_NE(mkdtemp(made), nullptr);
        folder = made;
        ASSERT_EQ(chdir(made), 0);
    }
    static void TearDownTestSuite() {
        if (chdir("/tmp") == 0)
            std::filesystem::remove_all(folder);
    }
    static std::string folder;
};
std::string FrameAllocations::folder;

TEST_F(FrameAllocations, ModulesAllocateThroughTheCountingOperatorNew) {
    // The modules bind operator new through the process's global scope; if
    // that found the C++ library's own, the counter would miss every
    // allocation made in a module and the cases below would prove nothing.
    void* (*counting)(std::size_t) = &::operator new;
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_Znwm"), reinterpret_cast<void*>(counting));
    const long before = allocations.load();
    bench::Running run;
    bench::start(run, bench::Case::Car);
    EXPECT_GT(allocations.load() - before, 0);
}

TEST_F(FrameAllocations, NoneOnceRunning) {
    struct Case {
        bench::Case id;
        int count;
    };
    const Case cases[] = {
        // case                  vessels
        {bench::Case::Bare, 1},   {bench::Case::Car, 1},    {bench::Case::Tower, 1},
        {bench::Case::Gantry, 1}, {bench::Case::Camera, 1}, {bench::Case::Cars, 20},
    };
    for (const Case& c : cases) {
        // 600 frames: long enough for the gantry's tower to turn round and
        // for the car to pass through a whole turn of its wheels.
        EXPECT_EQ(allocationsOver(c.id, 600, c.count), 0) << bench::kCases[static_cast<int>(c.id)].name;
    }
}

} // namespace
