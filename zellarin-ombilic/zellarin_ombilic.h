// ZellarinOmbilic: the launch-pad umbilical tower. Four swinging arms (HT,
// BT, HF, BF) that retract when the focus vessel lifts off, a venting plume
// while the HT arm rests at full progress, and lamps at night.
#pragma once

#include "corvane.h"
#include "saved_var_table.h"

// Rest and motion states of an arm, saved as plain integers. A scenario may
// carry any other value: such an arm stays still until it is toggled.
enum ArmStatus : int {
    AtZero = 0,       // at rest, progress 0.0
    MovingToZero = 1, // moving toward progress 0.0
    MovingToOne = 2,  // moving toward progress 1.0
    AtOne = 3,        // at rest, progress 1.0
};

// Index of an arm in the tower's arm rows.
enum Arm : int { HT = 0, BT = 1, HF = 2, BF = 3, ArmCount = 4 };

// One arm's animation. `proc` is the arm's progress, the state given to the
// host's animation (0.0..1.0); the rotation component lives as long as the
// tower because the host keeps a pointer to it.
struct TowerArm {
    MGROUP_ROTATE transform;
    UINT anim;
    double proc;
};

// The eight spot lights lighting the pad at night.
enum : int { TowerSpotLights = 8 };

class ZellarinOmbilic : public VESSEL2 {
public:
    ZellarinOmbilic(OBJHANDLE hVessel, int flightModel);

    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void* vs) override;
    void clbkPostCreation() override;
    void clbkPostStep(double simt, double simdt, double mjd) override;
    int clbkConsumeDirectKey(char* kstate) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override;

    // Reverses an arm's direction of travel: AtZero and MovingToZero become
    // MovingToOne, every other status becomes MovingToZero. Progress stays.
    void ToggleArm(Arm arm);

    // The id the sound library gave at post-creation, -1 when the
    // connection failed.
    int SoundId() const { return soundId; }

private:
    void CreateAnimations();
    void MoveArm(Arm arm, double dt);
    void UpdateSpotLights(bool night);

    SavedVarTable savedVars;
    double focusAltitude = 0.0;      // m, altitude of the focus vessel, refreshed every step
    int soundId = -1;                // id in the sound library, -1 while not connected
    int status[ArmCount];            // ArmStatus of each arm, by Arm index
    TowerArm arms[ArmCount];         // by Arm index
    THRUSTER_HANDLE vent = nullptr;  // zero-thrust, carries the venting stream
    THRUSTER_HANDLE lamps = nullptr; // zero-thrust, carries the lamp sprites
    LightEmitter* spots[TowerSpotLights] = {};
    int spotsNight = -1; // colours the spot lights have: 1 night, 0 day, -1 not yet set
};
