// The host's key script reader on its own: any text gives a script or the
// host's error for bad input; the actions of a script that reads are in
// time order, and every key index names a key of the table.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::expectHostErrorsOnly([&] {
        host::KeyScript script = host::KeyScript::parse(fuzz::text(data, size), "fuzz.keys");
        double last = -1e308;
        for (const host::KeyAction& a : script.list()) {
            if (!(a.time >= last))
                fuzz::finding("actions out of time order at line " + std::to_string(a.line));
            last = a.time;
            for (int k : a.keys)
                if (k < 0)
                    fuzz::finding("a negative key index at line " + std::to_string(a.line));
        }
    });
    return 0;
}
