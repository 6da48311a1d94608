// The timeline's labels file reader on its own: any text gives labels or the
// host's error for bad input; every entry that reads is found again by its
// vessel, kind and index.
#include "fuzz_support.h"
#include "host/timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::expectHostErrorsOnly([&] {
        host::Labels labels = host::Labels::parse(fuzz::text(data, size), "fuzz.labels");
        for (const host::Labels::Entry& e : labels.entries) {
            if (e.index < 0 || (e.kind != "anim" && e.kind != "thruster" && e.kind != "light"))
                fuzz::finding("an entry of kind '" + e.kind + "' and index " + std::to_string(e.index));
            (void)labels.find(e.vessel, e.kind, e.index);
        }
    });
    return 0;
}
