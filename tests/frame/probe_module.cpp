// A probe module built from the module frame: its vessel and its exit
// entry report to the host log, so the frame can be watched through the
// real plug-in boundary. PROBE_EXIT selects which exit export it has:
// 1 "ExitModule", 2 "cpcDLLExit", 0 none. PROBE_DATE is its version date.
#include <cstdio>

#include "corvane.h"
#include "module_frame.h"

namespace {

int alive = 0; // probe vessels in existence

class Probe : public VESSEL2 {
public:
    Probe(OBJHANDLE h, int fm) : VESSEL2(h, fm), flightModel(fm) {
        ++alive;
        cvapiWriteLogV("probe constructed: %s fm=%d", GetName(), fm);
    }
    ~Probe() {
        --alive;
        cvapiWriteLogV("probe destroyed: %s alive=%d", GetName(), alive);
    }
    void clbkPostStep(double, double, double) override { cvapiWriteLogV("probe step: %s", GetName()); }
    int flightModel;
};

void reportExit(const char* name, HINSTANCE h) {
    char line[128];
    std::snprintf(line, sizeof line, "%s %p", name, h);
    cvapiWriteLog(line);
}

} // namespace

CVC_EXPORT VESSEL* cvcInit(OBJHANDLE h, int fm) {
    return frame::createVessel<Probe>(h, fm);
}
CVC_EXPORT void cvcExit(VESSEL* v) {
    frame::destroyVessel<Probe>(v);
}
CVC_EXPORT int GetModuleVersion() {
    return frame::moduleVersion(PROBE_DATE);
}

#if PROBE_EXIT == 1
CVC_EXPORT void ExitModule(HINSTANCE h) {
    reportExit("ExitModule", h);
}
#elif PROBE_EXIT == 2
CVC_EXPORT void cpcDLLExit(HINSTANCE h) {
    reportExit("cpcDLLExit", h);
}
#else
// No exit export: unloading must call nothing.
[[maybe_unused]] static void (*unused)(const char*, HINSTANCE) = reportExit;
#endif
