// Probe targets for the camera's time query, built as vessel modules.
//
// PROBE_LEVEL 3: a VESSEL3 vessel whose generic message callback answers
// message 4096 with parameter 1 as its scenario lines say: "ANSWER <int>"
// is the result, "WRITE <number>" the double written through the context
// ("WRITE none": nothing written; strtod reads "nan" and "inf").
//
// PROBE_LEVEL 2: a VESSEL2 vessel, as the launch-pad modules are. It has no
// generic message callback; it declares three virtual functions of its own
// after the VESSEL2 table, which by the platform's layout rules take the
// table places of VESSEL3's slots 28 to 30. A camera that wrongly treated
// it as a VESSEL3 and called clbkHostMessage lands in the third one, which
// says so in the log instead of running off the end of the table.
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "corvane.h"
#include "module_frame.h"

namespace {

#if PROBE_LEVEL == 3

class ClockProbe : public VESSEL3 {
public:
    ClockProbe(OBJHANDLE h, int fm) : VESSEL3(h, fm) {}

    void clbkLoadStateEx(FILEHANDLE scn, void* status) override {
        char* line = nullptr;
        while (cvapiReadScenario_nextline(scn, line)) {
            if (strncasecmp(line, "ANSWER ", 7) == 0)
                answer = std::atoi(line + 7);
            else if (strncasecmp(line, "WRITE ", 6) == 0)
                writes = std::strcmp(line + 6, "none") != 0, value = std::strtod(line + 6, nullptr);
            else
                ParseScenarioLineEx(line, status);
        }
    }

    int clbkHostMessage(int msgid, int prm, void* context) override {
        cvapiWriteLogV("clock probe %s: message %d %d", GetName(), msgid, prm);
        if (msgid == 4096 && prm == 1 && context && writes)
            *static_cast<double*>(context) = value;
        return answer;
    }

private:
    int answer = 1;
    bool writes = true;
    double value = 0.0; // s
};
using Probe = ClockProbe;

#else

class Vessel2Probe : public VESSEL2 {
public:
    Vessel2Probe(OBJHANDLE h, int fm) : VESSEL2(h, fm) {}

    // Places of VESSEL3's clbkPanelMouseEvent and clbkPanelRedrawEvent
    // (with context) and clbkHostMessage.
    virtual bool slot28(int, int, int, int, void*) { return trap(28); }
    virtual bool slot29(int, int, SURFHANDLE, void*) { return trap(29); }
    virtual int slot30(int, int, void*) { return trap(30); }

private:
    int trap(int slot) {
        cvapiWriteLogV("VESSEL2 probe %s: VESSEL3 slot %d called", GetName(), slot);
        return 0;
    }
};
using Probe = Vessel2Probe;

#endif

} // namespace

CVC_EXPORT VESSEL* cvcInit(OBJHANDLE h, int fm) {
    return frame::createVessel<Probe>(h, fm);
}
CVC_EXPORT void cvcExit(VESSEL* v) {
    frame::destroyVessel<Probe>(v);
}
