// Key scripts: the host's reader, then the script played over two seconds
// of a scenario with one vessel of every example class.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    fuzz::expectHostErrorsOnly([&] {
        static host::Scenario base = host::Scenario::parse(fuzz::kBaseScenario, "base.scn");
        host::KeyScript keys = host::KeyScript::parse(text, "fuzz.keys");
        auto sim = std::make_unique<host::Simulation>(fuzz::options());
        sim->load(base);
        fuzz::runFrames(*sim, 100, &keys);
        fuzz::drawHud(*sim);
        fuzz::saveAndReload(sim);
    });
    return 0;
}
