// The gantry's motion every step, its cockpit camera and its scenario state.
#include "launchpad_vessel.h"
#include "unit_range.h"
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
    launchpad::saveState(*this, scn, savedVars);
}

void ZellarinPortique::clbkLoadStateEx(FILEHANDLE scn, void* vs) {
    launchpad::loadState(*this, scn, vs, savedVars);
    // States beyond 0..1 (a state the animation does not have, and from far
    // enough away one the motion would never come back from) go to the
    // nearer end; states inside load exactly as read.
    for (GantryPart& part : parts) {
        part.proc = launchpad::clampToUnit(part.proc);
        part.request = launchpad::clampToUnit(part.request);
        SetAnimation(part.anim, part.proc);
    }
}
