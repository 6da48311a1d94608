// The cost of one simulation frame (host::Simulation::frame, journal off)
// for the host's bare frame and for each module, and for many cars.
//
// Every result carries `x_bare`: its time per frame over the bare frame's
// (one crate, no module), which this program measures itself before the
// benchmarks run (median of 15 batches of 50000 frames). Compare ratios of
// one run with each other: the machine is shared and absolute times drift
// between runs. `per_car_ns` of the Cars case is its time per frame over
// the number of cars: flat when the frame grows linearly with the cars.
// The Scale case adds a tower and a gantry for every ten cars and ten
// cameras.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "frame_cases.h"

namespace {

double bareFrameNs = 0; // ns, measured in main

// Steps a started case for the benchmark's iterations, one frame each, and
// reports the time per frame against the bare frame.
void runFrames(benchmark::State& state, bench::Case id, int count = 1) {
    bench::Running run;
    bench::start(run, id, count);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        bench::frame(run);
    const auto t1 = std::chrono::steady_clock::now();
    const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() /
                      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (bareFrameNs > 0)
        state.counters["x_bare"] = ns / bareFrameNs;
    if (id == bench::Case::Cars || id == bench::Case::Scale || id == bench::Case::Listeners) {
        state.counters["cars"] = count;
        state.counters["per_car_ns"] = ns / count;
    }
    bench::stop(run);
}

void BM_BareFrame(benchmark::State& state) {
    runFrames(state, bench::Case::Bare);
}
void BM_RoverkinCar(benchmark::State& state) {
    runFrames(state, bench::Case::Car);
}
void BM_UmbilicalTower(benchmark::State& state) {
    runFrames(state, bench::Case::Tower);
}
void BM_ServiceGantry(benchmark::State& state) {
    runFrames(state, bench::Case::Gantry);
}
void BM_WatchpodTracking(benchmark::State& state) {
    runFrames(state, bench::Case::Camera);
}
void BM_Cars(benchmark::State& state) {
    runFrames(state, bench::Case::Cars, static_cast<int>(state.range(0)));
}
void BM_Listeners(benchmark::State& state) {
    runFrames(state, bench::Case::Listeners, static_cast<int>(state.range(0)));
}
void BM_Scale(benchmark::State& state) {
    runFrames(state, bench::Case::Scale, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_BareFrame);
BENCHMARK(BM_RoverkinCar);
BENCHMARK(BM_UmbilicalTower);
BENCHMARK(BM_ServiceGantry);
BENCHMARK(BM_WatchpodTracking);
BENCHMARK(BM_Cars)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scale)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Listeners)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        bench::Running bare;
        bench::start(bare, bench::Case::Bare);
        bench::medianFrameNs(bare, 1, 20000); // warm-up
        bareFrameNs = bench::medianFrameNs(bare, 15, 50000);
        bench::stop(bare);
    }
    std::printf("bare frame (one crate): %.1f ns per frame; x_bare below is relative to it\n", bareFrameNs);
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
