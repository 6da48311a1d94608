// The stand-in host's world model: the vessels of a running simulation and
// everything the modules have set on them. Tests and the `corvane` command
// read it to see what the modules did.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "corvane/animation.h"
#include "corvane/light.h"
#include "corvane/records.h"
#include "corvane/sketchpad.h"
#include "corvane/types.h"
#include "host/config_file.h"
#include "host/frames.h"
#include "host/mesh.h"
#include "host/terrain.h"

class VESSEL;

namespace host {

struct Module;
struct Vessel;

// The body every vessel of a scenario stands on.
struct Body {
    std::string name = "Earth";
    double radius = 6371000.0;       // m, mean radius
    double mass = 5.972e24;          // kg
    Terrain terrain;                 // the ground's height above the mean radius
    double rotationPeriod = 86164.1; // s, one turn about its axis (eastwards)
    double localTime = 12.0;         // h, solar time at longitude 0 when the run starts

    // Ground height above the mean radius at a surface point (rad), m.
    double elevation(double lng, double lat) const { return terrain.elevation(lng, lat, radius); }
    // Body-to-global rotation at simulation time t (s).
    Mat3 rotation(double t) const;
    // Distance along the ground between two surface points (rad), m: the
    // great circle at the ground's radius, with the ground's rise or fall
    // between them; the height above the ground does not count.
    double surfaceDistance(double lng0, double lat0, double lng1, double lat1) const;
    // What the distance needs of one surface point: its angles (rad), the
    // ground's height there (m) and the cosine of its latitude.
    struct SurfacePoint {
        double lng = 0, lat = 0, ground = 0, cosLat = 1;
    };
    SurfacePoint surfacePoint(double lng, double lat) const;
    // The same distance between two points worked out beforehand: equal to
    // the above to the bit.
    double surfaceDistance(const SurfacePoint& p0, const SurfacePoint& p1) const;
    // A status record's position in the body frame, m.
    VECTOR3 bodyPosition(const VESSELSTATUS2& s) const;
    // A vessel's position in the body frame, and in the global frame at
    // time t, m, and its vessel-to-global rotation at time t, with the
    // parts that its memo keeps (Vessel::frames): the same to the bit as
    // worked out afresh from its status.
    VECTOR3 bodyPosition(Vessel& v) const;
    VECTOR3 globalPosition(Vessel& v, double t) const;
    Mat3 globalOrientation(Vessel& v, double t) const;
};

// The parts of a vessel's frame transforms that stay from one position
// query to the next while it stands still or keeps its attitude, each kept
// for exactly the bits of the state it was worked out from.
struct FrameMemo {
    LastMemo<2, VECTOR3> up;    // surfaceDirection(surf_lng, surf_lat)
    LastMemo<3, Mat3> attitude; // attitudeMatrix(arot)
};

struct Attachment {
    Vessel* owner = nullptr;
    bool toParent = false;       // true: the owner hangs on a parent by this point
    VECTOR3 pos{}, dir{}, rot{}; // vessel frame of the owner
    std::string id;
    bool loose = false;
    Attachment* mate = nullptr; // the point it is joined to, on the other vessel
};

struct AnimationComponent {
    UINT anim = 0;
    double state0 = 0, state1 = 1;
    MGROUP_TRANSFORM* transform = nullptr; // owned by the module
    AnimationComponent* parent = nullptr;
};

struct Animation {
    double initialState = 0; // state the mesh shows as modelled
    double state = 0;
    std::vector<AnimationComponent*> components;
};

// How far a component has gone through its transform at an animation
// state: 0 at or before its state0, 1 at or after its state1, linear
// between (a range running backwards is allowed; an empty one jumps at
// state0).
double componentProgress(const AnimationComponent& c, double state);
// The angle (rad) by which a rotating component has turned the mesh as
// modelled, at an animation's state: the mesh shows the animation's
// initial state, so that is the component's angle at `state` less its angle
// at `initialState`. About the component's own axis, relative to its
// parent; 0 for other components.
double componentAngle(const AnimationComponent& c, double state, double initialState);

struct MeshSlot {
    std::string name;           // as asked for ("" when added by handle)
    const Mesh* mesh = nullptr; // null when it could not be loaded
    VECTOR3 offset{};
    WORD visibility = 1;
};

struct Thruster {
    VECTOR3 pos{}, dir{};
    double maxThrust = 0, isp = 0, ispRef = 0, pRef = 101.4e3;
    void* propellant = nullptr;
    double level = 0; // 0..1
};

struct ThrusterGroup {
    std::vector<Thruster*> thrusters;
    int type = 0;
};

struct Propellant {
    double maxMass = 0, mass = 0, efficiency = 1;
};

struct ExhaustSprite {
    Thruster* thruster = nullptr;
    double length = 0, width = 0;
    VECTOR3 pos{}, dir{};
    SURFHANDLE texture = nullptr;
};

struct ParticleStream {
    Thruster* thruster = nullptr;
    VECTOR3 pos{};
    PARTICLESTREAMSPEC spec{};
};

// One vessel of the simulation. OBJHANDLE values are pointers to these.
struct Vessel {
    std::string name, className;
    Module* module = nullptr; // null for a class the host provides itself
    VESSEL* object = nullptr; // the module's object (or the host's own)
    ConfigFile* config = nullptr;

    // Set-up
    double emptyMass = 0, size = 1, clipRadius = 0;
    std::vector<MeshSlot> meshes;
    VECTOR3 cameraOffset{}, cameraDirection{0, 0, 1};
    double cameraRange[4] = {0, 0, 0, 0}; // rad: left, right, up, down
    std::vector<TOUCHDOWNVTX> touchdown;

    std::vector<std::unique_ptr<Attachment>> attachments; // in creation order
    std::vector<std::unique_ptr<SpotLight>> lights;       // the only kind of light the host makes
    std::vector<Animation> animations;                    // id = index
    std::vector<std::unique_ptr<AnimationComponent>> components;
    std::vector<std::unique_ptr<Propellant>> propellants;
    std::vector<std::unique_ptr<Thruster>> thrusters;
    std::vector<std::unique_ptr<ThrusterGroup>> thrusterGroups;
    std::vector<ExhaustSprite> exhausts;
    std::vector<std::unique_ptr<ParticleStream>> streams;

    // Surface state
    VESSELSTATUS2 status{}; // version 2; rbody is the world's body
    // Engine levels that cvapiGetFocusEngineStatus reports while the vessel
    // has the focus (set by the host's own classes and by tests).
    ENGINESTATUS engines{};

    bool deletePending = false;

    // The angles of the scenario's POS, HEADING and AROT items (longitude,
    // latitude, heading, arot x, y, z) as read, in radians and in the
    // degrees written, so that an angle that never changed is saved as it
    // was read. NaN radians: not given.
    struct AngleAsRead {
        double radians = std::numeric_limits<double>::quiet_NaN();
        double degrees = 0;
    } asLoaded[6];

    // Kept by the host from frame to frame.
    double lastLng = 0, lastLat = 0; // rad, where the vessel stood at the end of the last frame
    double lastHeight = 0;           // m above the ground then
    bool heightKnown = false;        // false until its first frame has run
    // The ground height and latitude cosine at the point the last frame
    // ended at, kept for the next frame's distance; they stand for
    // (lastLng, lastLat) only while those keep the same bits.
    Body::SurfacePoint lastPoint;
    bool lastPointKnown = false;
    double lastPointRadius = 0; // m, the body's radius it was worked out for
    double surfaceSpeed = 0;    // m/s along the ground over the last frame (the trace's speed)
    double groundSpeed = 0;     // m/s relative to the ground, a climb included (GetGroundspeed)
    double distance = 0;        // m along the ground since creation
    FrameMemo frames;           // for the position queries (Body::bodyPosition(Vessel&), ...)

    // Attachment points of one kind, in creation order.
    std::vector<Attachment*> attachmentsOf(bool toParent) const;
};

} // namespace host
