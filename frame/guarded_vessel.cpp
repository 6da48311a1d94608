#include "guarded_vessel.h"

#include <cstdio>

#include "corvane/cvapi.h"

void frame::reportFailure(const VESSEL& vessel, const char* callback, const char* what) noexcept {
    try {
        char line[512];
        std::snprintf(line, sizeof line, "%.255s: %s failed: %.200s", vessel.GetName(), callback,
                      what ? what : "");
        cvapiWriteLog(line);
    } catch (...) {
        // The log is the only report there is; without it the failure goes unreported.
    }
}
