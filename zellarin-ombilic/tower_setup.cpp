// The tower's construction and class capabilities: saved variables, mesh,
// body, effect thrusters with their plume and lamp sprites, arm animations.
#include "units_and_keys.h"
#include "zellarin_ombilic.h"

namespace {

const double Pi = frame::kPi;

// Mesh groups of the four arms (mesh 0, one group each), by Arm index: HT
// is group 0, BT group 2, HF group 1, BF group 3. The host keeps pointers
// into this list.
UINT armGroups[ArmCount] = {0, 2, 1, 3};

// Rotation of each arm across progress 0..1 about an axis parallel to the
// tower's x axis, by Arm index. HF turns on HT's component, BF on BT's.
MGROUP_ROTATE armRotation(Arm arm) {
    const VECTOR3 axis = _V(1, 0, 0);
    switch (arm) {
    case HT:
        return MGROUP_ROTATE(0, &armGroups[HT], 1, _V(0, 1.2, 2.35), axis, static_cast<float>(126.0 * Pi / 180.0));
    case BT:
        return MGROUP_ROTATE(0, &armGroups[BT], 1, _V(0, 0.05, 2.2), axis, static_cast<float>(Pi / 2));
    case HF:
        return MGROUP_ROTATE(0, &armGroups[HF], 1, _V(0, -0.14, 0.27), axis, static_cast<float>(-Pi / 2));
    default:
        return MGROUP_ROTATE(0, &armGroups[BF], 1, _V(0, -2.587, 1.165), axis, static_cast<float>(-Pi / 2));
    }
}

// Positions of the eight lamp sprites; the first four point toward -x, the
// others toward +x (directions as given, not normalised).
const VECTOR3 lampPositions[8] = {
    {8.7, -1.2, 23.9},  {8.7, -1.2, 11.0},  {8.7, -1.2, -2.6},  {8.7, -1.2, -15.8},
    {-8.7, -1.2, 23.9}, {-8.7, -1.2, 11.0}, {-8.7, -1.2, -2.6}, {-8.7, -1.2, -15.8},
};

} // namespace

ZellarinOmbilic::ZellarinOmbilic(OBJHANDLE hVessel, int flightModel)
    : VESSEL2(hVessel, flightModel), status{AtOne, AtOne, AtZero, AtZero}, arms{{armRotation(HT), 0, 1.0},
                                                                                {armRotation(BT), 0, 1.0},
                                                                                {armRotation(HF), 0, 0.0},
                                                                                {armRotation(BF), 0, 0.0}} {
    savedVars.Reset();
}

void ZellarinOmbilic::clbkSetClassCaps(FILEHANDLE) {
    savedVars.Reset();
    savedVars.AddInt("OmbHT_STATUS", &status[HT]);
    savedVars.AddDouble("OmbHT_PROC", &arms[HT].proc);
    savedVars.AddInt("OmbBT_STATUS", &status[BT]);
    savedVars.AddDouble("OmbBT_PROC", &arms[BT].proc);
    savedVars.AddInt("OmbHF_STATUS", &status[HF]);
    savedVars.AddDouble("OmbHF_PROC", &arms[HF].proc);
    savedVars.AddInt("OmbBF_STATUS", &status[BF]);
    savedVars.AddDouble("OmbBF_PROC", &arms[BF].proc);

    // Starting state. HT and BT rest at full progress, the pose the mesh
    // shows them in. HF and BF rest at progress 0.0 (AtZero), likewise the
    // initial state of their animations, so a new tower shows its mesh as
    // modelled and nothing moves until a toggle or a scenario says so.
    status[HT] = AtOne;
    arms[HT].proc = 1.0;
    status[BT] = AtOne;
    arms[BT].proc = 1.0;
    status[HF] = AtZero;
    arms[HF].proc = 0.0;
    status[BF] = AtZero;
    arms[BF].proc = 0.0;

    const UINT mesh = AddMesh("Zellarin/Ombilic");
    SetMeshVisibilityMode(mesh, 3);
    SetCameraOffset(_V(0, 0, 0));
    SetSize(10.0);
    SetEmptyMass(0.0);
    // The origin stands 13 m above the ground.
    SetTouchdownPoints(_V(1, -13, -1), _V(1, -13, 1), _V(-1, -13, 1));

    SURFHANDLE lampTexture = cvapiRegisterExhaustTexture("light");
    cvapiRegisterExhaustTexture("contrail1");

    // Two effect thrusters without thrust: their levels only drive the
    // venting plume and the lamp sprites.
    PROPELLANT_HANDLE tank = CreatePropellantResource(250.0, -1.0, 1.0);
    vent = CreateThruster(_V(0, 0, 0), _V(0, -1, 0), 0.0, tank, 10000.0, 0.0, 101400.0);
    CreateThrusterGroup(&vent, 1, THGROUP_TYPE(2));

    PARTICLESTREAMSPEC plume = {0,
                                0.1,
                                30.0,
                                0.1,
                                2.0,
                                1.5,
                                0.2,
                                8.0,
                                PARTICLESTREAMSPEC::LTYPE(0),
                                PARTICLESTREAMSPEC::LEVELMAP(4),
                                0.0,
                                1.0,
                                PARTICLESTREAMSPEC::ATMSMAP(2),
                                0.5,
                                1.0,
                                nullptr};
    AddExhaustStream(vent, _V(0, -2.2, -2.2), &plume);

    lamps = CreateThruster(_V(8.7, -1.2, 0), _V(0, 0, 1), 0.0, tank, 10000.0, 0.0, 101400.0);
    CreateThrusterGroup(&lamps, 1, THGROUP_TYPE(1));
    for (int i = 0; i < 8; ++i) {
        const VECTOR3 dir = i < 4 ? _V(-1, -0.3, 0) : _V(1, -0.3, 0);
        AddExhaust(lamps, 5.0, 1.0, lampPositions[i], dir, lampTexture);
    }

    CreateAnimations();
}

void ZellarinOmbilic::CreateAnimations() {
    // The host numbers animations in the order they are made, which is
    // each parent arm before its child: HT, HF, BT, BF. Each child turns
    // with its parent's component as well as its own.
    for (int i = 0; i < ArmCount; ++i)
        arms[i].transform = armRotation(static_cast<Arm>(i));

    arms[HT].anim = CreateAnimation(1.0);
    ANIMATIONCOMPONENT_HANDLE htComponent = AddAnimationComponent(arms[HT].anim, 0.0, 1.0, &arms[HT].transform);
    arms[HF].anim = CreateAnimation(0.0);
    AddAnimationComponent(arms[HF].anim, 0.0, 1.0, &arms[HF].transform, htComponent);
    arms[BT].anim = CreateAnimation(1.0);
    ANIMATIONCOMPONENT_HANDLE btComponent = AddAnimationComponent(arms[BT].anim, 0.0, 1.0, &arms[BT].transform);
    arms[BF].anim = CreateAnimation(0.0);
    AddAnimationComponent(arms[BF].anim, 0.0, 1.0, &arms[BF].transform, btComponent);
}
