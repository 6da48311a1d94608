// Watchpod's "TARGET" scenario line (watchpod/target_line.cpp, compiled
// into this target), on a name buffer of exactly the camera's size: a
// target line gives the first word after the key, cut to the longest name,
// or keeps the name; any other line leaves it untouched.
#include <cctype>
#include <cstring>
#include <memory>
#include <strings.h>

#include "fuzz_support.h"
#include "target_line.h"
#include "watchpod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t maxChars = Watchpod::kMaxName;
    std::unique_ptr<char[]> name(new char[maxChars + 1]);
    std::strcpy(name.get(), "Before");
    for (const std::string& line : fuzz::lines(fuzz::text(data, size))) {
        const std::string before = name.get();
        const bool isTarget = watchpod::readTargetLine(line.c_str(), name.get(), maxChars);
        if (isTarget != (strncasecmp(line.c_str(), "TARGET", 6) == 0))
            fuzz::finding("'" + line + "' taken as a target line: " + std::to_string(isTarget));
        const std::string after = name.get();
        if (!isTarget && after != before)
            fuzz::finding("another line changed the name");
        if (isTarget && after != before) {
            if (after.empty() || after.size() > maxChars || line.find(after, 6) == std::string::npos)
                fuzz::finding("name '" + after + "' from '" + line + "'");
            for (char c : after)
                if (std::isspace(static_cast<unsigned char>(c)))
                    fuzz::finding("a blank in the name '" + after + "'");
        }
    }
    return 0;
}
