// The replacement of the global operator new and delete (see
// heap_counter.h). Nothing here may allocate: the bookkeeping lives in
// fixed tables.
#include "conformance/heap_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace conformance::heap {

namespace {

std::atomic<bool> counting{false}, tracking{false};
long allocations = 0;
void* firstFrames[24]; // the stack of the first allocation counted
int firstFrameCount = 0;

// The block table of tracking.
constexpr int kMaxBlocks = 1 << 16;
struct Block {
    void* address;
    std::size_t size;
};
Block blocks[kMaxBlocks];
int blockCount = 0;
long noted = 0;
bool overflowed = false;
const void* trackedBase = nullptr;    // load address of the library tracked
const void* cxxLibraryBase = nullptr; // ... of the C++ library
const void* ownBase = nullptr;        // ... of this program
bool inside = false;                  // bookkeeping under way: allocations made by it are not noted

const void* baseOf(const void* code) {
    Dl_info info;
    return dladdr(code, &info) ? info.dli_fbase : nullptr;
}

void findBases() {
    // The first backtrace loads the unwinder, which allocates: done here,
    // before anything is counted or noted.
    void* frames[4];
    backtrace(frames, 4);
    cxxLibraryBase = baseOf(reinterpret_cast<const void*>(&std::set_new_handler));
    ownBase = baseOf(reinterpret_cast<const void*>(&bound));
}

// The code that asked for an allocation: the first caller on its stack
// outside this file's operator new and the C++ library.
void* askedBy(void* const* frames, int n) {
    for (int i = 1; i < n; ++i) {
        const void* base = baseOf(frames[i]);
        if (base == ownBase && i < 4)
            continue; // the operator new variants of this file
        if (base == cxxLibraryBase)
            continue;
        return frames[i];
    }
    return nullptr;
}

bool askedByTracked() {
    void* frames[24];
    int n = backtrace(frames, 24);
    void* caller = askedBy(frames, n);
    return caller && baseOf(caller) == trackedBase;
}

void note(void* p, std::size_t size) {
    if (inside)
        return;
    inside = true;
    if (askedByTracked()) {
        ++noted;
        if (blockCount < kMaxBlocks)
            blocks[blockCount++] = Block{p, size};
        else
            overflowed = true;
    }
    inside = false;
}

void forget(void* p) {
    for (int i = blockCount - 1; i >= 0; --i)
        if (blocks[i].address == p) {
            blocks[i] = blocks[--blockCount];
            return;
        }
}

void* allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (counting.load(std::memory_order_relaxed)) {
        if (allocations++ == 0)
            firstFrameCount = backtrace(firstFrames, 24);
    }
    if (p && tracking.load(std::memory_order_relaxed))
        note(p, size);
    return p;
}

void release(void* p) {
    if (p && tracking.load(std::memory_order_relaxed))
        forget(p);
    std::free(p);
}

} // namespace

bool bound() {
#if defined(__SANITIZE_ADDRESS__)
    return false; // the sanitizer's runtime keeps its own operator new (see below)
#endif
    void* (*ours)(std::size_t) = &::operator new;
    return dlsym(RTLD_DEFAULT, "_Znwm") == reinterpret_cast<void*>(ours);
}

void startCounting() {
    findBases();
    allocations = 0;
    firstFrameCount = 0;
    counting = true;
}

Count stopCounting() {
    counting = false;
    return Count{allocations, allocations ? askedBy(firstFrames, firstFrameCount) : nullptr};
}

void startTracking(const void* libraryCode) {
    findBases();
    trackedBase = baseOf(libraryCode);
    blockCount = 0;
    noted = 0;
    overflowed = false;
    tracking = true;
}

void stopTracking() {
    tracking = false;
}

Tracked tracked() {
    Tracked t;
    t.blocks = blockCount;
    for (int i = 0; i < blockCount; ++i)
        t.bytes += blocks[i].size;
    t.noted = noted;
    t.overflowed = overflowed;
    return t;
}

} // namespace conformance::heap

// Under AddressSanitizer the program keeps the sanitizer's operator new:
// modules built with it would bind to that one and to this delete.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
    if (void* p = conformance::heap::allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return conformance::heap::allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return conformance::heap::allocate(size);
}
void operator delete(void* p) noexcept {
    conformance::heap::release(p);
}
void operator delete[](void* p) noexcept {
    conformance::heap::release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    conformance::heap::release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    conformance::heap::release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    conformance::heap::release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    conformance::heap::release(p);
}
#endif
