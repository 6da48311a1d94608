// Scenario files: the host's reader, then the scenario loaded with the
// example classes, run for a second, saved and loaded again.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    fuzz::expectHostErrorsOnly([&] {
        host::Scenario scenario = host::Scenario::parse(text, "fuzz.scn");
        auto sim = std::make_unique<host::Simulation>(fuzz::options());
        sim->load(scenario);
        fuzz::runFrames(*sim, 50, nullptr);
        fuzz::drawHud(*sim);
        fuzz::saveAndReload(sim);
    });
    return 0;
}
