// The driving step: every simulation step the vehicle is moved over the
// surface of its body by its own speed and steering, set on the terrain
// under its wheels, and written back into the host's vessel state.
#include <cmath>

#include "driving_math.h"
#include "roverkin.h"
#include "towing_math.h"
#include "units_and_keys.h"

namespace {

using frame::kPi;

// The host's terrain height under (lng, lat) of the body `context`, m.
double surfaceElevation(void* context, double lng, double lat) {
    return cvapiSurfaceElevation(static_cast<OBJHANDLE>(context), lng, lat);
}

} // namespace

void Roverkin::clbkPreStep(double, double, double) {
    const double dt = cvapiGetSimStep(); // s

    // 1. The remote keyboard may change speed, steering and state flags.
    if (listening)
        PollRemoteKeys();

    // 2. and 3. The body the vehicle stands on. A body without a positive
    // size has no surface to drive on: nothing is moved or written.
    const OBJHANDLE body = GetSurfaceRef();
    bodyRadius = cvapiGetSize(body);                                    // m
    bodyCircumference = bodyRadius * 2.0 * kPi;                         // m
    metresPerDegree = bodyCircumference / 360.0;                        // m per degree of arc
    gravity = roverkin::surfaceGravity(cvapiGetMass(body), bodyRadius); // m/s^2
    if (!(bodyRadius > 0.0) || !std::isfinite(bodyRadius))
        return;

    // 4. Where the host has the vehicle.
    statusRecord = VESSELSTATUS2{};
    statusRecord.version = 2;
    GetStatusEx(&statusRecord);

    // 5. An unknown tow length (0, or one that is not finite or not
    // positive) is taken as 1 m from now on.
    towLength = roverkin::usableTowLength(towLength);

    // 6. to 9. Heading, position, terrain and attitude.
    roverkin::DrivingInput in{};
    in.lng = statusRecord.surf_lng;     // rad, positive east
    in.lat = statusRecord.surf_lat;     // rad, positive north
    in.heading = statusRecord.surf_hdg; // rad, from north towards east
    in.speed = speed;
    in.steeringPosition = steeringPosition;
    in.moving = movingForward || movingBackward;
    in.steering = steeringLeft || steeringRight;
    in.dt = dt;
    in.wheelbase = wheelbase;
    in.gravity = gravity;
    in.metresPerDegree = metresPerDegree;
    in.heightFromGround = heightFromGround;
    in.geometry =
        roverkin::GroundGeometry{frontAxlePos, rearAxlePos, maxSteeringAngle, isMotorcycle, alwaysUpright};
    const roverkin::DrivingResult out = roverkin::drivingStep(in, surfaceElevation, body, stepMemo);

    // 10. The new state, only while the vehicle moves or steers; otherwise
    // the host keeps the vessel as it is. A record that is not finite
    // throughout (a host status that was not) is not handed back: the
    // vessel stays where the host has it.
    if (out.write) {
        statusRecord.surf_lng = out.lng;
        statusRecord.surf_lat = out.lat;
        statusRecord.surf_hdg = out.heading;
        statusRecord.surf_hgt = out.height;
        statusRecord.arot = out.arot;
        const double written[] = {out.lng, out.lat, out.heading, out.height, out.arot.x, out.arot.y, out.arot.z};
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
        UpdateTow(dt, out.turn);
}
