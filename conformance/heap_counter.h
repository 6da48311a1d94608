// Counting the heap allocations of a process. The program that runs the
// allocation checks links heap_counter.cpp, which replaces the global
// operator new and delete; module libraries bind to those through the
// process's global scope. While nothing counts or tracks, the replacement
// costs one test of a flag per call.
#pragma once

#include <cstddef>

namespace conformance::heap {

// Whether the module libraries allocate through this program's operator
// new: false when something else provides it (a sanitizer's runtime).
bool bound();

// Counting every allocation, whoever makes it.
void startCounting();
// Allocations since startCounting, and the code address that asked for the
// first of them (null when there was none).
struct Count {
    long allocations = 0;
    void* firstCaller = nullptr;
};
Count stopCounting();

// Tracking the blocks one library allocates: from startTracking on, every
// allocation asked for by code of the library that contains `libraryCode`
// (directly or through the C++ library) is noted, and noted free when it
// is deleted.
void startTracking(const void* libraryCode);
void stopTracking();
// Blocks noted and not freed since, and their bytes; how many were noted
// in all; whether the table of blocks overflowed (then the figures are
// only those of the blocks it holds).
struct Tracked {
    long blocks = 0;
    std::size_t bytes = 0;
    long noted = 0;
    bool overflowed = false;
};
Tracked tracked();

} // namespace conformance::heap
