// The host's scenario reader on its own: any text gives a scenario or the
// host's error for bad input. A scenario that reads is checked for what the
// rest of the host takes for granted (vessel names unique and not empty).
#include <set>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::expectHostErrorsOnly([&] {
        host::Scenario scenario = host::Scenario::parse(fuzz::text(data, size), "fuzz.scn");
        std::set<std::string> names;
        for (const host::VesselSpec& v : scenario.vessels) {
            if (v.name.empty())
                fuzz::finding("a vessel without a name");
            if (!names.insert(v.name).second)
                fuzz::finding("two vessels named '" + v.name + "'");
        }
    });
    return 0;
}
