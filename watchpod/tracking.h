// The arithmetic of tracking: how wide the camera opens and where it looks
// for a target at a given place. Plain functions of numbers, kept apart
// from the host so that they can be checked on their own.
#pragma once

#include "corvane/types.h"

namespace watchpod {

// Smallest aperture the camera is given: 0.1 degree, in rad.
constexpr double kMinAperture = 0.0017453292519943296;

// Aperture (rad) that frames a length of frameSize m about a target
// distance m away: 2·atan2(frameSize, distance), never below kMinAperture.
double apertureFor(double frameSize, double distance);

// Length of a vector, m; exact for components far below or above the
// square root of the smallest or largest double.
double length(const VECTOR3& v);

// Where a target lies, seen from the camera.
struct ViewAngles {
    double polar;     // rad, about the camera's y axis: atan2(-x, z); 0 ahead, positive to the left
    double elevation; // rad, above the camera's horizontal (x, z) plane: positive up, negative down
};

// View angles towards a point (x, y, z) of the camera's own frame, m.
// The elevation is signed, so a target below the horizontal plane is
// looked down at; the point (0, 0, 0) gives (0, 0).
ViewAngles viewAngles(const VECTOR3& local);

} // namespace watchpod
