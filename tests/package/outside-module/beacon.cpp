// Beacon: a lamp on a mast that flashes every "Period" seconds, counts its
// flashes in the scenario and stops or restarts with the B key. A vessel
// module built outside Corvane, against its installed host interface.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "corvane.h"
#include "module_frame.h"

namespace {

constexpr DWORD kAmber = 0x0080ff; // host colour format 0xAABBGGRR
constexpr COLOUR4 kLampColour{1.0f, 0.5f, 0.0f, 1.0f};

} // namespace

class Beacon : public VESSEL3 {
public:
    Beacon(OBJHANDLE hVessel, int flightModel) : VESSEL3(hVessel, flightModel) {}

    void clbkSetClassCaps(FILEHANDLE cfg) override {
        double mass = 50.0; // kg
        cvapiReadItem_float(cfg, "Mass", mass);
        SetEmptyMass(mass);
        SetSize(1.0);
        period = 1.0;
        cvapiReadItem_float(cfg, "Period", period);
        if (!(period > 0.0))
            period = 1.0;
        lamp = AddSpotLight(_V(0, 2, 0), _V(0, 0, 1), 500.0, 1e-3, 0.0, 1e-3, 0.5, 1.0, kLampColour, kLampColour,
                            kLampColour);
        if (lamp)
            lamp->Activate(false);
        cvapiWriteLogV("%s: beacon, period %.2f s", GetName(), period);
    }

    // One item of its own, "FLASHES n"; every other line is the host's.
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override {
        char* line = nullptr;
        while (cvapiReadScenario_nextline(scn, line)) {
            if (std::strncmp(line, "FLASHES", 7) == 0)
                flashes = std::atoi(line + 7);
            else
                ParseScenarioLineEx(line, status);
        }
    }

    void clbkSaveState(FILEHANDLE scn) override {
        SaveDefaultState(scn);
        cvapiWriteScenario_int(scn, "FLASHES", flashes);
    }

    void clbkPostStep(double, double simdt, double) override {
        if (running) {
            clock += simdt;
            if (clock >= period) {
                clock -= period;
                lit = !lit;
                if (lamp)
                    lamp->Activate(lit);
                if (lit)
                    ++flashes;
            }
        }
        if (GetHandle() == cvapiGetFocusObject()) {
            if (running)
                std::snprintf(cvapiDebugString(), 256, "Beacon %s: %d flashes", GetName(), flashes);
            else
                std::snprintf(cvapiDebugString(), 256, "Beacon %s: stopped after %d flashes", GetName(), flashes);
        }
    }

    int clbkConsumeBufferedKey(DWORD key, bool down, char*) override {
        if (!down || key != CVK_B)
            return 0;
        running = !running;
        if (!running) {
            lit = false;
            if (lamp)
                lamp->Activate(false);
        }
        return 1;
    }

    bool clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, cvapi::Sketchpad* skp) override {
        VESSEL3::clbkDrawHUD(mode, hps, skp);
        if (mode == 0 || !hps || !skp)
            return true;
        char text[64];
        const int n = std::snprintf(text, sizeof text, "Flashes: %d", flashes);
        skp->SetTextColour(kAmber);
        skp->PutText(hps->CX - 40, hps->CY, text, n);
        return true;
    }

private:
    double period = 1.0;          // s between two changes of the lamp
    double clock = 0.0;           // s since the last change
    int flashes = 0;              // times the lamp went on, kept in the scenario
    bool lit = false;             // the lamp shines
    bool running = true;          // flashing; B stops and restarts it
    LightEmitter* lamp = nullptr; // host-owned
};

CVC_EXPORT VESSEL* cvcInit(OBJHANDLE hVessel, int flightModel) {
    return frame::createVessel<Beacon>(hVessel, flightModel);
}

CVC_EXPORT void cvcExit(VESSEL* vessel) {
    frame::destroyVessel<Beacon>(vessel);
}

CVC_EXPORT int GetModuleVersion() {
    return frame::moduleVersion("Dec 12 2026");
}

CVC_EXPORT const char* ModuleDate() {
    return "Dec 12 2026";
}
