// What the tower does after its setup: arm motion, the launch trigger, the
// venting plume, lamps and spot lights by day and night, its operating key
// and its scenario state.
#include "launchpad_vessel.h"
#include "tower_rules.h"
#include "unit_range.h"
#include "units_and_keys.h"
#include "zellarin_ombilic.h"

namespace {

const double Pi = frame::kPi;

// The spot lights stand ten times farther out than the lamp sprites; the
// first four shine toward -x, the others toward +x.
const VECTOR3 spotPositions[TowerSpotLights] = {
    {87.0, -1.2, 23.9},  {87.0, -1.2, 11.0},  {87.0, -1.2, -2.6},  {87.0, -1.2, -15.8},
    {-87.0, -1.2, 23.9}, {-87.0, -1.2, 11.0}, {-87.0, -1.2, -2.6}, {-87.0, -1.2, -15.8},
};

const COLOUR4 lightOn = {1.0f, 1.0f, 1.0f, 1.0f};
const COLOUR4 lightOff = {0.0f, 0.0f, 0.0f, 0.0f};

const double ventLevel = 0.6;

} // namespace

void ZellarinOmbilic::ToggleArm(Arm arm) {
    int& s = status[arm];
    s = (s == AtZero || s == MovingToZero) ? MovingToOne : MovingToZero;
}

void ZellarinOmbilic::MoveArm(Arm arm, double dt) {
    int& s = status[arm];
    double& proc = arms[arm].proc;
    if (s == MovingToZero) {
        if (proc <= 0.0) {
            s = AtZero;
        } else {
            proc -= dt;
            if (proc < 0.0)
                proc = 0.0;
        }
    } else if (s == MovingToOne) {
        if (proc >= 1.0) {
            s = AtOne;
        } else {
            proc += dt;
            if (proc > 1.0)
                proc = 1.0;
        }
    } else {
        return; // at rest, or a status the tower does not move
    }
    SetAnimation(arms[arm].anim, proc);
}

void ZellarinOmbilic::UpdateSpotLights(bool night) {
    const COLOUR4& lit = night ? lightOn : lightOff;
    const int wanted = night ? 1 : 0;
    for (int i = 0; i < TowerSpotLights; ++i) {
        if (!spots[i]) {
            // Made once, with the colours of this step; a light the host
            // could not make is asked for again on the next step.
            const VECTOR3 dir = i < 4 ? _V(-1, -0.3, 0) : _V(1, -0.3, 0);
            spots[i] = AddSpotLight(spotPositions[i], dir, 150.0, 0.001, 0.0, 0.001, 25.0 * Pi / 180.0,
                                    60.0 * Pi / 180.0, lit, lit, lightOff);
        } else if (spotsNight != wanted) {
            spots[i]->SetDiffuseColour(lit);
            spots[i]->SetSpecularColour(lit);
            spots[i]->SetAmbientColour(lightOff);
        }
    }
    spotsNight = wanted;
}

void ZellarinOmbilic::clbkPostStep(double, double simdt, double) {
    // 1. Arms move at 1.0 of progress per second; an arm reaching its end
    //    value takes its rest status on the following step.
    MoveArm(HT, simdt);
    MoveArm(BT, simdt);
    MoveArm(HF, simdt);
    MoveArm(BF, simdt);

    // 2. Launch trigger, from whichever vessel has the focus. Once fired the
    //    HT arm moves toward 0 and the trigger stays quiet until it is sent
    //    back toward 1.
    ENGINESTATUS engines = {};
    cvapiGetFocusEngineStatus(&engines);
    cvapiGetFocusAltitude(&focusAltitude);
    if (LaunchDetected(engines.main, status[HT], focusAltitude)) {
        ToggleArm(HT);
        ToggleArm(BT);
        ToggleArm(HF);
        ToggleArm(BF);
    }

    // 3. The plume vents only while the HT arm rests at full progress.
    SetThrusterLevel(vent, status[HT] == AtOne ? ventLevel : 0.0);

    // 4. Night when the global origin lies below the tower's horizontal plane.
    VECTOR3 position;
    GetGlobalPos(position);
    VECTOR3 origin;
    Global2Local(_V(-position.x, -position.y, -position.z), origin);
    const double y = origin.y;
    const double lampLevel = GetThrusterLevel(lamps);
    const double newLevel = LampLevel(lampLevel, y);
    if (newLevel != lampLevel)
        SetThrusterLevel(lamps, newLevel);

    // 5. Spot lights follow the same test; exactly 0 counts as day.
    UpdateSpotLights(y < 0.0);
}

int ZellarinOmbilic::clbkConsumeDirectKey(char*) {
    return 0;
}

int ZellarinOmbilic::clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) {
    const int taken = launchpad::modifierKey(key, down, kstate);
    if (taken >= 0)
        return taken;
    switch (key) {
    case CVK_O:
        ToggleArm(HT);
        ToggleArm(BT);
        ToggleArm(HF);
        ToggleArm(BF);
        return 1;
    case CVK_C:
        return 1; // kept from the host's own handling, no action
    default:
        return 0;
    }
}

void ZellarinOmbilic::clbkSaveState(FILEHANDLE scn) {
    launchpad::saveState(*this, scn, savedVars);
}

void ZellarinOmbilic::clbkLoadStateEx(FILEHANDLE scn, void* vs) {
    launchpad::loadState(*this, scn, vs, savedVars);
    // Statuses stay as read, also outside 0..3: such an arm rests until
    // toggled. Progress values are kept within the animations' range.
    for (TowerArm& arm : arms)
        arm.proc = launchpad::clampToUnit(arm.proc);
    SetAnimation(arms[HT].anim, arms[HT].proc);
    SetAnimation(arms[BT].anim, arms[BT].proc);
    SetAnimation(arms[HF].anim, arms[HF].proc);
    SetAnimation(arms[BF].anim, arms[BF].proc);
}
