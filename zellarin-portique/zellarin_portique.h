// ZellarinPortique: the launch-pad service gantry. A tower that travels
// along the pad, an elevator and three work platforms (PTF1 on top, PTF2 in
// the middle, PTF3 at the bottom; PTF2 and PTF3 with a deck and two folding
// halves), driven from the keyboard under mutual interlocks.
#pragma once

#include "corvane.h"
#include "saved_var_table.h"
#include "status_line.h"

// The nine moving parts, in the order of their records.
enum GantryPartId : int {
    Portique = 0, // the whole tower, travel 65 m
    Bloc,         // the elevator cab
    PlatSat,      // PTF1
    PlatH,        // deck of PTF2
    PlatB,        // deck of PTF3
    PlatHL,       // left half of PTF2
    PlatHR,       // right half of PTF2
    PlatBL,       // left half of PTF3
    PlatBR,       // right half of PTF3
    GantryPartCount
};

// One moving part. State 1 is raised, open or fully travelled, state 0
// lowered, closed or back; `proc` moves toward `request` at the part's rate.
struct GantryPart {
    MGROUP_TRANSFORM* transform; // host animation component data, lives with the vessel
    UINT anim;                   // host animation id
    double proc;                 // current state, 0..1
    double request;              // target state, 0..1
};

// Languages of the status line.
enum : int { French = 1, English = 2 };

class ZellarinPortique : public VESSEL2 {
public:
    ZellarinPortique(OBJHANDLE hVessel, int flightModel);

    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void* vs) override;
    void clbkPostStep(double simt, double simdt, double mjd) override;
    int clbkConsumeDirectKey(char* kstate) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override;

private:
    void CreateAnimations();
    void StepUp(GantryPartId id);
    void StepDown(GantryPartId id);

    portique::StatusLine status; // handed to the host every frame
    SavedVarTable savedVars;
    int Language = French;
    int Selection = 1; // control driven by Up and Down, 1..7
    GantryPart parts[GantryPartCount];

    // Storage of the nine components, referred to by the parts' `transform`.
    MGROUP_TRANSLATE towerShift, elevatorShift, ptf1Shift, ptf2Shift, ptf3Shift;
    MGROUP_ROTATE ptf2LeftTurn, ptf2RightTurn, ptf3LeftTurn, ptf3RightTurn;
};
