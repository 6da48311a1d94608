// Wheel, steering and steering-wheel animations. Every component turns its
// groups in proportion to the animation state; the wheels' spin components
// hang on their steering components so that the spin axis turns with the
// steering.
#include <cmath>

#include "roverkin.h"
#include "units_and_keys.h"
#include "wheel_states.h"

namespace {

constexpr float kFullTurn = static_cast<float>(2.0 * frame::kPi); // rad

VECTOR3 mirrored(VECTOR3 v) {
    v.x = -v.x;
    return v;
}

} // namespace

void Roverkin::CreateAnimations() {
    rearWheelsState = frontWheelsState = middleWheelsState = 0.0;

    steeringAnim = CreateAnimation(0.0);
    rearWheelsAnim = CreateAnimation(0.0);
    frontWheelsAnim = CreateAnimation(0.0);

    // Wheel turn at the end of the steering range: twice the full lock.
    const double lock = 2.0 * maxSteeringAngle;
    const double steerable = noSteeringAnimation ? 0.0 : 1.0;
    const float frontAngle = static_cast<float>(lock * (isMotorcycle ? 0.0 : 1.0) * steerable);      // rad
    const float rearAngle = static_cast<float>(lock * (fourWheelsSteering ? 1.0 : 0.0) * steerable); // rad

    if (!noSteeringWheel) {
        steeringWheelTurn.reset(new MGROUP_ROTATE(0, steeringWheelGroups.get(), steeringWheelCount,
                                                  steeringWheelPos, steeringWheelAxis, kFullTurn));
        AddAnimationComponent(steeringAnim, -0.5, 0.5, steeringWheelTurn.get());
    }

    // The steering components move no group themselves (count 0); they only
    // carry their rotation to the spin component.
    const VECTOR3 up{0.0, 1.0, 0.0};
    const VECTOR3 down{0.0, -1.0, 0.0};
    const VECTOR3 xAxis{1.0, 0.0, 0.0};
    if (frontRightPresent) {
        frontRightSteer.reset(new MGROUP_ROTATE(0, frontRightGroups.get(), 0, steeringAxisPos, up, frontAngle));
        ANIMATIONCOMPONENT_HANDLE steer = AddAnimationComponent(steeringAnim, -0.5, 0.5, frontRightSteer.get());
        const VECTOR3 spinAxis{std::cos(camber), std::sin(camber), 0.0};
        frontRightSpin.reset(
            new MGROUP_ROTATE(0, frontRightGroups.get(), frontRightCount, frontAxlePos, spinAxis, kFullTurn));
        AddAnimationComponent(frontWheelsAnim, 0.0, 1.0, frontRightSpin.get(), steer);
    }
    if (frontLeftPresent) {
        frontLeftSteer.reset(
            new MGROUP_ROTATE(0, frontLeftGroups.get(), 0, mirrored(steeringAxisPos), up, frontAngle));
        ANIMATIONCOMPONENT_HANDLE steer = AddAnimationComponent(steeringAnim, -0.5, 0.5, frontLeftSteer.get());
        const VECTOR3 spinAxis{-std::cos(camber), std::sin(camber), 0.0};
        frontLeftSpin.reset(new MGROUP_ROTATE(0, frontLeftGroups.get(), frontLeftCount, mirrored(frontAxlePos),
                                              spinAxis, -kFullTurn));
        AddAnimationComponent(frontWheelsAnim, 0.0, 1.0, frontLeftSpin.get(), steer);
    }
    // The rear wheels steer about the downward axis: against the front ones.
    if (rearRightPresent) {
        rearRightSteer.reset(new MGROUP_ROTATE(0, rearRightGroups.get(), 0, rearSteeringAxisPos, down, rearAngle));
        ANIMATIONCOMPONENT_HANDLE steer = AddAnimationComponent(steeringAnim, -0.5, 0.5, rearRightSteer.get());
        rearRightSpin.reset(
            new MGROUP_ROTATE(0, rearRightGroups.get(), rearRightCount, rearAxlePos, xAxis, kFullTurn));
        AddAnimationComponent(rearWheelsAnim, 0.0, 1.0, rearRightSpin.get(), steer);
    }
    if (rearLeftPresent) {
        rearLeftSteer.reset(
            new MGROUP_ROTATE(0, rearLeftGroups.get(), 0, mirrored(rearSteeringAxisPos), down, rearAngle));
        ANIMATIONCOMPONENT_HANDLE steer = AddAnimationComponent(steeringAnim, -0.5, 0.5, rearLeftSteer.get());
        // The spin axis is the x axis itself, so the rear axle point serves
        // both sides unchanged.
        rearLeftSpin.reset(
            new MGROUP_ROTATE(0, rearLeftGroups.get(), rearLeftCount, rearAxlePos, xAxis, kFullTurn));
        AddAnimationComponent(rearWheelsAnim, 0.0, 1.0, rearLeftSpin.get(), steer);
    }

    if (!noMiddleAxles) {
        middleWheelsAnim = CreateAnimation(0.0);
        middleSpins.reset(new Component[middleAxleCount]);
        for (int i = 0; i < middleAxleCount; ++i) {
            middleSpins[i].reset(
                new MGROUP_ROTATE(0, middleGroups[i].get(), middleCounts[i], middleAxlePos[i], xAxis, kFullTurn));
            AddAnimationComponent(middleWheelsAnim, 0.0, 1.0, middleSpins[i].get());
        }
    }
}

void Roverkin::UpdateWheelAnimations(double dt) {
    const double distance = dt * speed; // m, negative when reversing
    const roverkin::WheelStates states = roverkin::advanceWheelStates(
        {rearWheelsState, frontWheelsState, middleWheelsState},
        {rearCircumference, frontCircumference, middleCircumference}, distance, !noMiddleAxles);
    rearWheelsState = states.rear;
    frontWheelsState = states.front;
    middleWheelsState = states.middle;

    SetAnimation(rearWheelsAnim, rearWheelsState);
    SetAnimation(frontWheelsAnim, frontWheelsState);
    if (!noMiddleAxles)
        SetAnimation(middleWheelsAnim, middleWheelsState);
    SetAnimation(steeringAnim, steeringPosition);
}
