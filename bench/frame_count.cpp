// Runs FRAMES frames of one case, for counting instructions under a
// profiler: the set-up and tear-down are the same whatever FRAMES is, so
// the difference of two runs over the difference of their frames is the
// cost of one frame.
//
//   frame_count CASE FRAMES [CARS]     CASE: bare car tower gantry camera cars scale
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "frame_cases.h"

int main(int argc, char** argv) {
    const bench::CaseInfo* c = argc >= 3 ? bench::findCase(argv[1]) : nullptr;
    const long frames = argc >= 3 ? std::strtol(argv[2], nullptr, 10) : -1;
    const int cars = argc >= 4 ? std::atoi(argv[3]) : 100;
    if (!c || frames < 0) {
        std::fprintf(stderr, "usage: frame_count CASE FRAMES [CARS]\ncases:");
        for (int i = 0; i < bench::kCaseCount; ++i)
            std::fprintf(stderr, " %s", bench::kCases[i].name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    try {
        bench::Running run;
        bench::start(run, c->id, cars);
        for (long i = 0; i < frames; ++i)
            bench::frame(run);
        bench::stop(run);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frame_count: %s\n", e.what());
        return 1;
    }
    return 0;
}
