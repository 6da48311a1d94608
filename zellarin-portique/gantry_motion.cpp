// The gantry's motion every step, its cockpit camera and its scenario state.
#include "zellarin_portique.h"

namespace {

// Rates in states per second of simulated time, by part.
const double partRates[GantryPartCount] = {
    0.05, // Portique: 65 m in 20 s
    0.08, // Bloc
    4.0,  // PlatSat
    0.05, // PlatH
    2.0,  // PlatB
    1.8,  // PlatHL
    1.8,  // PlatHR
    1.8,  // PlatBL
    1.8,  // PlatBR
};

// States are animation states over 0..1. A scenario value within that range
// is kept exactly as read; one beyond it (a state the animation does not
// have, and from far enough away one the motion would never come back from)
// is brought to the nearer end.
double withinRange(double v) {
    if (v < 0.0)
        return 0.0;
    if (v > 1.0)
        return 1.0;
    return v;
}

} // namespace

void ZellarinPortique::clbkPostStep(double, double simdt, double) {
    for (int i = 0; i < GantryPartCount; ++i) {
        GantryPart& part = parts[i];
        if (part.proc == part.request)
            continue; // at rest: the animation is left alone
        const double d = simdt * partRates[i];
        if (part.proc < part.request - d)
            part.proc += d;
        else if (part.proc > part.request + d)
            part.proc -= d;
        else
            part.proc = part.request; // arrives without overshoot
        SetAnimation(part.anim, part.proc);
    }
    // The cockpit camera rides on the travelling tower.
    SetCameraOffset(_V(0.0, 8.5, 66.0 - 65.0 * parts[Portique].proc));
}

void ZellarinPortique::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);
    savedVars.WriteScenario(scn);
}

void ZellarinPortique::clbkLoadStateEx(FILEHANDLE scn, void* vs) {
    char* line = nullptr;
    while (cvapiReadScenario_nextline(scn, line)) {
        if (savedVars.ReadLine(line) != 1)
            ParseScenarioLineEx(line, vs);
    }
    for (GantryPart& part : parts) {
        part.proc = withinRange(part.proc);
        part.request = withinRange(part.request);
        SetAnimation(part.anim, part.proc);
    }
}
