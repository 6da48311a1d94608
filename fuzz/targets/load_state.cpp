// Scenario lines offered to one class's clbkLoadStateEx (FUZZ_CLASS):
// Watchpod's "TARGET", the launch-pad modules' saved-variable table,
// Roverkin's own items, and the host's items (POS, HEADING, ALT, AROT,
// ATTACHED, the launch vehicle's). The vessel joins a scenario with one
// vessel of every example class, takes the focus, runs half a second with the
// keys every module answers, and is saved and loaded again.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines = fuzz::lines(fuzz::text(data, size));
    fuzz::expectHostErrorsOnly([&] {
        static host::Scenario base = host::Scenario::parse(fuzz::kBaseScenario, "base.scn");
        static host::KeyScript keys = host::KeyScript::parse(fuzz::kBaseKeys, "base.keys");
        host::KeyScript run = keys;
        auto sim = std::make_unique<host::Simulation>(fuzz::options());
        sim->load(base);
        host::Vessel& v = sim->createVessel("Fuzz", FUZZ_CLASS, lines);
        sim->setFocus(&v);
        fuzz::runFrames(*sim, 25, &run);
        fuzz::drawHud(*sim);
        fuzz::saveAndReload(sim);
    });
    return 0;
}
