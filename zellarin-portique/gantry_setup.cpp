// The gantry's class capabilities: saved variables, mesh, body and the
// nine part animations.
#include "units_and_keys.h"
#include "zellarin_portique.h"

namespace {

const double Pi = frame::kPi;

// Mesh groups moved by each component (mesh 0). The host keeps pointers
// into these lists. The tower's list holds the decks and the halves too, so
// they travel with it.
UINT towerGroups[] = {3,  4,  7,  8,  9,  13, 14, 15, 16, 17, 30, 31, 32, 33,
                      34, 35, 37, 38, 39, 40, 21, 22, 23, 24, 11, 12, 18, 19};
UINT elevatorGroups[] = {0, 1, 5, 6, 20, 36};
UINT ptf1Groups[] = {2, 10, 25, 26, 27, 28, 29, 41};
UINT ptf2Groups[] = {21, 22};
UINT ptf3Groups[] = {11, 12};
UINT ptf2LeftGroup[] = {23};
UINT ptf2RightGroup[] = {24};
UINT ptf3LeftGroup[] = {18};
UINT ptf3RightGroup[] = {19};

template <size_t N> UINT countOf(const UINT (&)[N]) {
    return static_cast<UINT>(N);
}

// The halves turn about axes parallel to the vessel's z axis.
const VECTOR3 halfAxis = {0, 0, -1};
const float quarterTurn = static_cast<float>(Pi / 2);
const float ptf3Opening = static_cast<float>(79.2 * Pi / 180.0);

} // namespace

ZellarinPortique::ZellarinPortique(OBJHANDLE hVessel, int flightModel)
    : VESSEL2(hVessel, flightModel), parts{}, towerShift(0, towerGroups, countOf(towerGroups), _V(0, 0, -65)),
      elevatorShift(0, elevatorGroups, countOf(elevatorGroups), _V(0, 20.2, 0)),
      ptf1Shift(0, ptf1Groups, countOf(ptf1Groups), _V(0, 3.5, 0)),
      ptf2Shift(0, ptf2Groups, countOf(ptf2Groups), _V(0, 4.25, 0)),
      ptf3Shift(0, ptf3Groups, countOf(ptf3Groups), _V(0, 11.2, 0)),
      ptf2LeftTurn(0, ptf2LeftGroup, 1, _V(-3.3, 4.6, 0), halfAxis, -quarterTurn),
      ptf2RightTurn(0, ptf2RightGroup, 1, _V(2.65, 4.6, 0), halfAxis, quarterTurn),
      ptf3LeftTurn(0, ptf3LeftGroup, 1, _V(-3.3, 2.35, 0), halfAxis, -ptf3Opening),
      ptf3RightTurn(0, ptf3RightGroup, 1, _V(2.65, 2.35, 0), halfAxis, ptf3Opening) {
    savedVars.Reset();
}

void ZellarinPortique::clbkSetClassCaps(FILEHANDLE) {
    // Written to scenarios in this order. "Portique_REQUEST" is kept as its
    // first 15 characters, "Portique_REQUES".
    savedVars.Reset();
    savedVars.AddDouble("Bloc_PROC", &parts[Bloc].proc);
    savedVars.AddDouble("Bloc_REQUEST", &parts[Bloc].request);
    savedVars.AddDouble("PlatSat_PROC", &parts[PlatSat].proc);
    savedVars.AddDouble("PlatSat_REQUEST", &parts[PlatSat].request);
    savedVars.AddDouble("PlatH_PROC", &parts[PlatH].proc);
    savedVars.AddDouble("PlatH_REQUEST", &parts[PlatH].request);
    savedVars.AddDouble("PlatHL_PROC", &parts[PlatHL].proc);
    savedVars.AddDouble("PlatHL_REQUEST", &parts[PlatHL].request);
    savedVars.AddDouble("PlatHR_PROC", &parts[PlatHR].proc);
    savedVars.AddDouble("PlatHR_REQUEST", &parts[PlatHR].request);
    savedVars.AddDouble("PlatB_PROC", &parts[PlatB].proc);
    savedVars.AddDouble("PlatB_REQUEST", &parts[PlatB].request);
    savedVars.AddDouble("PlatBL_PROC", &parts[PlatBL].proc);
    savedVars.AddDouble("PlatBL_REQUEST", &parts[PlatBL].request);
    savedVars.AddDouble("PlatBR_PROC", &parts[PlatBR].proc);
    savedVars.AddDouble("PlatBR_REQUEST", &parts[PlatBR].request);
    savedVars.AddDouble("Portique_PROC", &parts[Portique].proc);
    savedVars.AddDouble("Portique_REQUEST", &parts[Portique].request);

    // Every part rests at state 1, the pose the mesh is modelled in.
    for (GantryPart& part : parts) {
        part.proc = 1.0;
        part.request = 1.0;
    }
    Language = French;
    Selection = 1;

    const UINT mesh = AddMesh("Zellarin/Portique");
    SetMeshVisibilityMode(mesh, 3);
    SetSize(60.0);
    SetEmptyMass(0.0);
    SetTouchdownPoints(_V(1.0, 13.613, -1.0), _V(1.0, 13.613, 1.0), _V(-1.0, 13.613, 1.0));

    CreateAnimations();
}

void ZellarinPortique::CreateAnimations() {
    parts[Portique].transform = &towerShift;
    parts[Bloc].transform = &elevatorShift;
    parts[PlatSat].transform = &ptf1Shift;
    parts[PlatH].transform = &ptf2Shift;
    parts[PlatHL].transform = &ptf2LeftTurn;
    parts[PlatHR].transform = &ptf2RightTurn;
    parts[PlatB].transform = &ptf3Shift;
    parts[PlatBL].transform = &ptf3LeftTurn;
    parts[PlatBR].transform = &ptf3RightTurn;

    // The elevator and PTF1 ride on the tower, each half on its own deck.
    // The decks themselves are not children of the tower: its group list
    // already carries them.
    struct Link {
        GantryPartId part;
        int parent; // index into `made`, -1 for none
    };
    const Link order[GantryPartCount] = {{Portique, -1}, {Bloc, 0},   {PlatSat, 0}, {PlatH, -1}, {PlatHL, 3},
                                         {PlatHR, 3},    {PlatB, -1}, {PlatBL, 6},  {PlatBR, 6}};
    ANIMATIONCOMPONENT_HANDLE made[GantryPartCount] = {};
    for (int i = 0; i < GantryPartCount; ++i) {
        GantryPart& part = parts[order[i].part];
        part.anim = CreateAnimation(1.0);
        ANIMATIONCOMPONENT_HANDLE parent = order[i].parent < 0 ? nullptr : made[order[i].parent];
        made[i] = AddAnimationComponent(part.anim, 0.0, 1.0, part.transform, parent);
    }
}
