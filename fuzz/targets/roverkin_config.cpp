// A whole Roverkin configuration file through the host: numbers, booleans,
// vectors, strings, group lists, middle-axle keys, mesh and remote names.
// The vehicle is made next to a trailer and a crate, driven for half a second
// with every key it answers, draws its head-up display and is saved and
// loaded again.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("Config/FuzzCar.cfg", "Module = Roverkin\n" + fuzz::text(data, size));
    fuzz::expectHostErrorsOnly([&] {
        static host::KeyScript keys = host::KeyScript::parse(fuzz::kBaseKeys, "base.keys");
        host::KeyScript run = keys;
        auto sim = std::make_unique<host::Simulation>(fuzz::options());
        sim->createVessel("Trailer1", "Trailer", {"POS 0 -0.00004", "HEADING 0"});
        sim->createVessel("Crate1", "Crate", {"POS 0.0002 0"});
        host::Vessel& car = sim->createVessel("Car", "FuzzCar", {"POS 0 0", "HEADING 0"});
        sim->setFocus(&car);
        fuzz::runFrames(*sim, 25, &run);
        fuzz::drawHud(*sim);
        fuzz::saveAndReload(sim);
    });
    return 0;
}
