// The wheeled ground vehicle: one object per vehicle of the simulation.
// Everything about a particular vehicle (mesh, wheel groups, axle and
// steering geometry, performance, lights, towing hook) comes from its
// configuration file, read once in clbkSetClassCaps.
//
// Vessel frame: x right, y up, z forward, metres. The right-hand wheels
// have positive x; left-hand positions are the right-hand ones with x
// negated.
#pragma once

#include <memory>

#include "corvane.h"
#include "driving_math.h"

class Roverkin : public VESSEL3 {
public:
    Roverkin(OBJHANDLE hVessel, int flightModel);
    ~Roverkin();
    Roverkin(const Roverkin&) = delete;
    Roverkin& operator=(const Roverkin&) = delete;

    // Host callbacks, in slot order.
    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override;
    void clbkPostCreation() override;
    void clbkPreStep(double simt, double simdt, double mjd) override;
    void clbkPostStep(double simt, double simdt, double mjd) override;
    int clbkConsumeDirectKey(char* kstate) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override;
    int clbkHostMessage(int msgid, int prm, void* context) override;
    bool clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, cvapi::Sketchpad* skp) override;
    using VESSEL3::clbkDrawHUD;

    // Builds the wheel, steering-wheel and middle-axle animations from the
    // configuration. Called once by clbkSetClassCaps when the vehicle has
    // wheels.
    void CreateAnimations();
    // Turns the wheels by the distance driven in dt seconds and the
    // steering by steeringPosition. Called by the driving step when the
    // vehicle has wheels.
    void UpdateWheelAnimations(double dt);

    // Drives this vehicle from the physical keyboard while the vessel
    // named by "Listen_From" has the input focus. Called at the start of
    // every driving step while listening.
    void PollRemoteKeys();
    // Towing. Any vessel with an attachment point for a parent whose id
    // begins with "TW" can be towed; "TW_<metres>" also gives its length.
    // The vehicle keeps only its own hook (towAttachment) and asks the host
    // each time what hangs on it, so a towed vessel that is deleted leaves
    // nothing behind to be used.
    //
    // The vessel owning the nearest towing point (by the distance between
    // the vessels' centres as the host reports it), or null. Never this
    // vehicle, and never a vessel that already hangs on a parent. On a
    // find, towLength becomes that point's length, `distance` (m) its
    // distance and `attachment` the point; with nothing found both are left
    // as they were.
    OBJHANDLE FindTowTarget(ATTACHMENTHANDLE& attachment, double& distance);
    // The Ctrl+G action: lets go of the towed vessel, or hooks the nearest
    // towable one when it is less than 50 m away.
    void ToggleTow();
    // Swings the towing hook behind a vehicle that moved and turned by
    // headingChange rad (positive to the right) in dt s, within
    // +-towMaxAngle. Called by the driving step while the hook holds a
    // vessel; does nothing when it holds none.
    void UpdateTow(double dt, double headingChange);

    // Most middle axles a configuration may ask for; a larger
    // "Middle_Axles_N" is cut to this.
    static constexpr int kMaxMiddleAxles = 64;

private:
    // The configuration, read by clbkSetClassCaps in these steps (each logs
    // what it read; `name` is the vessel's).
    // The vehicle's own gravity, its mass (kg, into emptyMass) and its mesh
    // (null without a "Mesh" key).
    MESHHANDLE ReadMassAndMesh(FILEHANDLE cfg, const char* name, double& emptyMass);
    // Kind, cockpit, pedals, top speeds, steering; pedals released and
    // wheel counts cleared.
    void ReadPerformance(FILEHANDLE cfg, const char* name);
    // The four wheels' groups, axles, steering axis, camber, diameters,
    // four-wheel steering and the wheelbase.
    void ReadWheels(FILEHANDLE cfg, const char* name, MESHHANDLE mesh);
    // Up to kMaxMiddleAxles middle axles.
    void ReadMiddleAxles(FILEHANDLE cfg, const char* name, MESHHANDLE mesh);
    // Which wheels exist; without any, a box with a fixed geometry.
    void SettleWheelPresence();
    void ReadSteeringWheel(FILEHANDLE cfg, const char* name, MESHHANDLE mesh);
    // The height of the origin above the ground and "Listen_From".
    void ReadHeightAndRemoteKeyboard(FILEHANDLE cfg, const char* name, MESHHANDLE mesh);
    // Size, touchdown points (springs for a vehicle of emptyMass kg), and
    // the vehicle at rest.
    void SetGroundContact(double emptyMass);
    // The towing hook and its largest hitch angle.
    void CreateTowHook(FILEHANDLE cfg, const char* name);
    // Head lights and tail lights, all off.
    void CreateLights(FILEHANDLE cfg);

    // Hooks the nearest towable vessel within 50 m, if any.
    void HookNearestTowTarget();

    using GroupList = std::unique_ptr<UINT[]>;        // null until allocated
    using Component = std::unique_ptr<MGROUP_ROTATE>; // null until allocated

    // m, hitch to towed axle; the driving step takes a value that is not a
    // positive finite number (0 until a vessel is hooked) as 1 m.
    double towLength = 0.0;
    bool movingForward = false, movingBackward = false, steeringLeft = false, steeringRight = false;
    double acceleration = 0.0;    // multiples of the local surface gravity
    double brake = 0.0;           // multiples of the local surface gravity
    double speed = 0.0;           // m/s, signed, along the heading
    double maxSpeed = 0.0;        // km/h
    double reverseMaxSpeed = 0.0; // km/h
    double fullPedalTime = 0.0;   // s
    double throttlePedal = 0.0;   // 0..1
    double brakePedal = 0.0;      // 0..1
    bool alwaysUpright = false;
    double steeringSpeed = 0.0;    // steering-position units per second
    double maxSteeringAngle = 0.0; // rad
    double heightFromGround = 0.0; // m
    double frontWheelsDiameter = 0.0, rearWheelsDiameter = 0.0, middleWheelsDiameter = 0.0; // m
    double frontCircumference = 0.0, rearCircumference = 0.0, middleCircumference = 0.0;    // m
    GroupList rearRightGroups, rearLeftGroups, frontRightGroups, frontLeftGroups, steeringWheelGroups;
    std::unique_ptr<GroupList[]> middleGroups; // one list per middle axle
    UINT rearRightCount = 0, rearLeftCount = 0, frontRightCount = 0, frontLeftCount = 0, steeringWheelCount = 0;
    std::unique_ptr<UINT[]> middleCounts;     // one per middle axle
    VECTOR3 rearAxlePos{};                    // m; its z is the rear axle's position
    VECTOR3 frontAxlePos{};                   // m; front-right wheel centre, x = half track
    std::unique_ptr<VECTOR3[]> middleAxlePos; // m, one per middle axle
    VECTOR3 steeringAxisPos{};                // m, on the front-right steering axis
    VECTOR3 rearSteeringAxisPos{};            // m, on the rear-right steering axis
    VECTOR3 steeringWheelPos{};               // m
    VECTOR3 steeringWheelAxis{};              // vessel frame, as configured (0 0 -1 unless given; not normalised)
    double camber = 0.0;                      // rad
    double steeringPosition = 0.0;            // -0.5 full left .. +0.5 full right
    VESSELSTATUS2 statusRecord{};
    roverkin::StepMemo stepMemo;                                             // of the driving step
    double bodyRadius = 0.0, bodyCircumference = 0.0, metresPerDegree = 0.0; // m, m, m/deg
    double wheelbase = 0.0;                                                  // m
    bool frontLeftPresent = false, frontRightPresent = false, rearLeftPresent = false, rearRightPresent = false;
    UINT rearWheelsAnim = 0, frontWheelsAnim = 0, steeringAnim = 0, middleWheelsAnim = 0;
    double rearWheelsState = 0.0, frontWheelsState = 0.0, middleWheelsState = 0.0; // revolutions, 0..1
    Component rearRightSpin, rearLeftSpin, frontRightSpin, frontLeftSpin, steeringWheelTurn, frontRightSteer,
        frontLeftSteer, rearRightSteer, rearLeftSteer;
    std::unique_ptr<Component[]> middleSpins; // one per middle axle
    bool fourWheelsSteering = false;
    bool noWheels = false;
    bool noSteeringWheel = false;
    bool noMiddleAxles = true;
    cvapi::Brush* throttleBrush = nullptr;
    cvapi::Pen* hudPen = nullptr;
    cvapi::Brush* brakeBrush = nullptr;
    bool isMotorcycle = false;
    double gravity = 0.0; // m/s^2
    char listenFrom[256] = {};
    bool listening = false;
    // G and L held on the physical keyboard at this vehicle's previous
    // remote poll.
    bool remoteGHeld = false, remoteLHeld = false;
    int middleAxleCount = 0;
    ATTACHMENTHANDLE towAttachment = nullptr;
    VECTOR3 towingAttachmentPos{}; // m
    double towMaxAngle = 0.0;      // rad
    LightEmitter* frontLight1 = nullptr;
    LightEmitter* frontLight2 = nullptr;
    LightEmitter* rearLight1 = nullptr;
    LightEmitter* rearLight2 = nullptr;
    bool noSteeringAnimation = false;
};
