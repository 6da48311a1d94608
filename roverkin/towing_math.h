// The arithmetic of the towing hook, free of the host: which attachment
// ids mark a towable vessel, the length an id carries, and how the hitch
// angle follows a moving vehicle.
//
// Angles are radians. The hitch angle is the hook's direction measured
// from straight back, positive towards the vehicle's right (+x); the hook
// points along (sin angle, 0, -cos angle) in the vessel frame (x right,
// y up, z forward).
#pragma once

#include "corvane/types.h"

namespace roverkin {

// Length used for a towed vessel whose length is unknown or unusable, m.
constexpr double kDefaultTowLength = 1.0;

// Farthest a vessel may be for the hook to catch it, m (exclusive).
constexpr double kTowReach = 50.0;

// Whether an attachment id marks a point by which a vessel can be towed:
// it begins with the two upper-case letters "TW". A null id does not.
bool isTowPointId(const char* id);

// The towed vessel's length carried by a towing id, m: the number after
// "TW_" ("TW_4.5" gives 4.5). An id without a usable length ("TW", "TWxy",
// "TW_abc", or a number that is not finite or not positive, such as
// "TW_-3" or "TW_nan") gives kDefaultTowLength, so that the hitch never
// divides by 0 or by a negative or NaN length.
double towLengthFromId(const char* id);

// kDefaultTowLength in place of a length (m) that is not finite or not
// positive; any other length as it is.
double usableTowLength(double length);

// The hitch angle of a hook pointing along `direction`: 0 when its x is
// exactly 0, else acos(-z) with the sign of x. A direction that is not of
// unit length cannot give NaN (-z is taken within -1..1); one that is not
// finite gives 0.
double hitchAngle(const VECTOR3& direction);

// The hook's direction for a hitch angle: (sin angle, 0, -cos angle).
VECTOR3 hookDirection(double angle);

// The hitch angle after the vehicle drove `distance` m (negative in
// reverse) and turned by `headingChange` rad (positive to the right) with
// the towed vessel `length` m behind the hitch:
//   angle - (distance sin(angle) / length - headingChange),
// so a towed vessel straightens out behind a vehicle driving ahead and keeps
// its own direction while the vehicle turns under it. The result is kept
// within -maxAngle .. +maxAngle. The length goes through usableTowLength;
// a result that is not finite leaves the angle as it was.
double swingHitch(double angle, double distance, double headingChange, double length, double maxAngle);

} // namespace roverkin
