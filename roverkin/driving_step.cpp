// The driving step: every simulation step the vehicle is moved over the
// surface of its body by its own speed and steering, set on the terrain
// under its wheels, and written back into the host's vessel state.
#include <cmath>

#include "driving.h"
#include "roverkin.h"
#include "towing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

void Roverkin::clbkPreStep(double, double, double) {
    const double dt = cvapiGetSimStep(); // s

    // 1. The remote keyboard may change speed, steering and state flags.
    if (listening)
        PollRemoteKeys();

    // 2. and 3. The body the vehicle stands on. A body without a positive
    // size has no surface to drive on: nothing is moved or written.
    bodyRadius = cvapiGetSize(GetSurfaceRef());                                    // m
    bodyCircumference = bodyRadius * 2.0 * kPi;                                    // m
    metresPerDegree = bodyCircumference / 360.0;                                   // m per degree of arc
    gravity = roverkin::surfaceGravity(cvapiGetMass(GetSurfaceRef()), bodyRadius); // m/s^2
    if (!(bodyRadius > 0.0) || !std::isfinite(bodyRadius))
        return;

    // 4. Where the host has the vehicle.
    statusRecord = VESSELSTATUS2{};
    statusRecord.version = 2;
    GetStatusEx(&statusRecord);
    double lng = statusRecord.surf_lng;     // rad, positive east
    double lat = statusRecord.surf_lat;     // rad, positive north
    double heading = statusRecord.surf_hdg; // rad, from north towards east

    // 5. An unknown tow length (0, or one that is not finite or not
    // positive) is taken as 1 m from now on.
    towLength = roverkin::usableTowLength(towLength);

    const bool moving = movingForward || movingBackward;
    const bool steering = steeringLeft || steeringRight;

    // 6. Heading, turned only while moving with the steering off centre.
    double turn = 0.0; // rad, positive to the right; also for the towing update
    if (steering && moving) {
        turn = roverkin::headingChange(steeringPosition, maxSteeringAngle, speed, dt, wheelbase, isMotorcycle,
                                       gravity);
        heading = roverkin::wrapHeading(heading + turn);
        statusRecord.surf_hdg = heading;
    }

    // 7. Position: dt speed metres along the new heading.
    if (moving) {
        const double distance = dt * speed; // m, negative in reverse
        const roverkin::SurfacePoint p =
            roverkin::surfaceOffset(lng, lat, heading, 0.0, distance, metresPerDegree);
        lng = statusRecord.surf_lng = p.lng;
        lat = statusRecord.surf_lat = p.lat;
    }

    // 8. Terrain under the front wheels and the middle of the rear axle.
    const VECTOR3 front = frontAxlePos; // m
    const VECTOR3 rear = rearAxlePos;   // m
    const VECTOR3 samplesAt[3] = {{front.x, 0.0, front.z}, {-front.x, 0.0, front.z}, {0.0, 0.0, rear.z}};
    double elevation[3]; // m: front right, front left, rear
    for (int i = 0; i < 3; ++i) {
        const roverkin::SurfacePoint p =
            roverkin::surfaceOffset(lng, lat, heading, samplesAt[i].x, samplesAt[i].z, metresPerDegree);
        elevation[i] = cvapiSurfaceElevation(GetSurfaceRef(), p.lng, p.lat);
    }

    // 9. Pitch and bank (a terrain height the host cannot give counts as
    // level ground for this step).
    const roverkin::GroundGeometry geometry{frontAxlePos, rearAxlePos, maxSteeringAngle, isMotorcycle,
                                            alwaysUpright};
    const roverkin::Attitude attitude =
        roverkin::groundAttitude(elevation[0], elevation[1], elevation[2], steeringPosition, geometry);

    // 10. The new state, only while the vehicle moves or steers; otherwise
    // the host keeps the vessel as it is.
    if (moving || steering) {
        const roverkin::Matrix3 r = roverkin::vesselRotation(lng, lat, heading, attitude.pitch, attitude.bank);
        statusRecord.arot = roverkin::orientationAngles(r);
        // A leaning motorcycle sits lower by the cosine of its lean.
        const double lean = 2.0 * steeringPosition * maxSteeringAngle; // rad
        statusRecord.surf_hgt = isMotorcycle ? std::cos(lean) * heightFromGround : heightFromGround;
        // A record that is not finite throughout (a host status that was
        // not) is not handed back: the vessel stays where the host has it.
        const double written[] = {statusRecord.surf_lng, statusRecord.surf_lat, statusRecord.surf_hdg,
                                  statusRecord.surf_hgt, statusRecord.arot.x,   statusRecord.arot.y,
                                  statusRecord.arot.z};
        bool finite = true;
        for (double v : written)
            finite = finite && std::isfinite(v);
        if (finite)
            DefSetStateEx(&statusRecord);
    }

    // 11.
    if (!noWheels)
        UpdateWheelAnimations(dt);

    // 12.
    if (towAttachment && GetAttachmentStatus(towAttachment))
        UpdateTow(dt, turn);
}
