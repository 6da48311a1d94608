// The host's reader of class configuration files on its own, with every
// typed reader asked for every key the text seems to hold (the text before
// an '=' of each line): any text gives values or the host's error for bad
// input, and a number that reads is finite.
#include <cmath>

#include "fuzz_support.h"
#include "host/config_file.h"
#include "host/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    fuzz::expectHostErrorsOnly([&] {
        host::ConfigFile cfg = host::ConfigFile::parse(text, "fuzz.cfg");
        for (const std::string& line : host::splitLines(text)) {
            const std::string key = host::trim(line.substr(0, line.find('=')));
            double number = 0;
            int integer = 0;
            bool flag = false;
            VECTOR3 v{};
            std::string error;
            (void)cfg.raw(key);
            if (cfg.number(key, number, &error) && !std::isfinite(number))
                fuzz::finding("a number read as " + std::to_string(number));
            (void)cfg.integer(key, integer, &error);
            (void)cfg.boolean(key, flag, &error);
            if (cfg.vector(key, v, &error) && !(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)))
                fuzz::finding("a vector read with a component that is not finite");
        }
    });
    return 0;
}
