// A small vessel module that keeps the host's contract, or breaks one part
// of it: PROBE_FAULT selects which (see Fault). `corvane check` must fail
// exactly the check that each fault breaks.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "corvane.h"
#include "module_frame.h"

namespace {

enum Fault {
    None,           // keeps the contract
    BadGroup,       // animates a mesh group the mesh does not have
    NoDefaultState, // clbkSaveState forgets the default state
    Crash,          // uses a vessel that is not there when the focus changes
    Allocates,      // allocates on the heap every frame
    DrawsOutside,   // draws a line one row below the viewport
    WritesNaN,      // hands the host 0/0 while standing still
    Leaks,          // cvcExit forgets to destroy the vessel
    ExtraExport,    // exports a function of its own
    Hangs,          // waits for ever when the focus changes
};
constexpr Fault kFault = static_cast<Fault>(PROBE_FAULT);

// Turns its lid once every 4 s and counts the turns, which it saves.
class BrokenProbe : public VESSEL3 {
public:
    BrokenProbe(OBJHANDLE hVessel, int flightModel) : VESSEL3(hVessel, flightModel) {}

    void clbkSetClassCaps(FILEHANDLE) override {
        SetEmptyMass(500);
        SetSize(2);
        AddMesh("ProbeBox");
        lid = CreateAnimation(0);
        // The mesh has the groups 0 (body) and 1 (lid).
        groups[0] = kFault == BadGroup ? 5 : 1;
        AddAnimationComponent(lid, 0, 1, &turn);
    }
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override {
        char* line;
        while (cvapiReadScenario_nextline(scn, line)) {
            if (!std::strncmp(line, "TURNS", 5))
                turns = std::atoi(line + 5);
            else
                ParseScenarioLineEx(line, status);
        }
    }
    void clbkSaveState(FILEHANDLE scn) override {
        if (kFault != NoDefaultState)
            SaveDefaultState(scn);
        cvapiWriteScenario_int(scn, "TURNS", turns);
    }
    void clbkFocusChanged(bool, OBJHANDLE, OBJHANDLE) override {
        if (kFault == Crash) {
            // The tower it expects beside it, unchecked: null.
            VESSEL* tower = cvapiGetVesselInterface(cvapiGetVesselByName("Tower"));
            cvapiWriteLog(tower->GetName());
        }
        if (kFault == Hangs) {
            cvapiWriteLog("waiting for the tower");
            for (;;)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    void clbkPostStep(double simt, double simdt, double) override {
        phase += simdt / 4;
        if (phase >= 1) {
            phase -= std::floor(phase);
            ++turns;
        }
        SetAnimation(lid, phase);
        if (kFault == Allocates)
            recent = std::vector<double>(16, simt);
        if (kFault == WritesNaN) {
            // Tilts the cockpit camera to the climb angle: 0/0 standing still.
            const double speed = GetGroundspeed();
            cvapiCameraSetCockpitDir(0, std::asin(climbRate / speed), false);
        }
    }
    int clbkConsumeBufferedKey(DWORD key, bool down, char*) override { return down && key == CVK_G; }
    bool clbkDrawHUD(int, const HUDPAINTSPEC* hps, cvapi::Sketchpad* skp) override {
        skp->DrawRectangle(0, 0, hps->W, hps->H);
        const int underline = kFault == DrawsOutside ? hps->H : hps->H - 1;
        skp->DrawLine(0, underline, hps->W - 1, underline);
        return true;
    }

private:
    UINT lid = 0;
    UINT groups[1] = {1};
    MGROUP_ROTATE turn{0, groups, 1, {0, 0, 0}, {0, 1, 0}, 6.2831853f};
    double phase = 0, climbRate = 0;
    int turns = 0;
    std::vector<double> recent;
};

} // namespace

CVC_EXPORT VESSEL* cvcInit(OBJHANDLE hVessel, int flightModel) {
    return frame::createVessel<BrokenProbe>(hVessel, flightModel);
}
CVC_EXPORT void cvcExit(VESSEL* vessel) {
    if (kFault != Leaks)
        frame::destroyVessel<BrokenProbe>(vessel);
}
CVC_EXPORT int GetModuleVersion() {
    return frame::moduleVersion("Dec 12 2026");
}
#if PROBE_FAULT == 8
CVC_EXPORT int probeScratch() {
    return 0;
}
#endif
