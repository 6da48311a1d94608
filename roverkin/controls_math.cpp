#include "controls_math.h"
#include "units_and_keys.h"

#include <algorithm>
#include <cmath>

namespace roverkin {

namespace {

using frame::kKmhPerMs;
constexpr double kSteeringLimit = 0.5;     // full lock, steering-position units
constexpr double kSteeringOverrun = 0.499; // where a position past full lock is put back
constexpr double kFineSteering = 0.1;      // rate factor with Ctrl
constexpr double kCentreSnap = 0.05;       // steering-position units

bool held(const char* kstate, int scanCode) {
    return frame::keyHeld(kstate, scanCode);
}

// The pedal after one more frame of pressing, at most fully pressed.
double pressed(double pedal, double dt, double fullPedalTime) {
    const double step = fullPedalTime > 0.0 ? dt / fullPedalTime : 1.0;
    return std::min(pedal + step, 1.0);
}

} // namespace

DriverKeys readDriverKeys(const char* kstate) {
    DriverKeys k;
    k.throttle = held(kstate, kKeyPad8);
    k.brake = held(kstate, kKeyPad2);
    k.left = held(kstate, kKeyPad4);
    k.right = held(kstate, kKeyPad6);
    k.centre = held(kstate, kKeyPad5);
    k.ctrl = held(kstate, kKeyLeftCtrl) || held(kstate, kKeyRightCtrl);
    k.shift = held(kstate, kKeyLeftShift) || held(kstate, kKeyRightShift);
    k.alt = held(kstate, kKeyLeftAlt) || held(kstate, kKeyRightAlt);
    return k;
}

DriveState applyDriverKeys(DriveState s, const DriverKeys& keys, const DriveSettings& settings, double dt,
                           bool& braking) {
    const bool plain = !keys.ctrl && !keys.shift && !keys.alt;
    braking = false;

    // Throttle: the pedal keeps its value above the top speed.
    if (keys.throttle && plain) {
        if (s.speed <= settings.maxSpeed / kKmhPerMs) {
            s.throttlePedal = pressed(s.throttlePedal, dt, settings.fullPedalTime);
            s.speed += dt * settings.acceleration * s.throttlePedal * settings.gravity;
        }
    } else {
        s.throttlePedal = 0.0;
    }

    // Brake: slows down to a stop, also when reversing.
    if (keys.brake && plain) {
        s.brakePedal = pressed(s.brakePedal, dt, settings.fullPedalTime);
        s.speed -= dt * settings.brake * s.brakePedal * settings.gravity;
        if (s.speed < 0.0)
            s.speed = 0.0;
        braking = true;
    } else {
        s.brakePedal = 0.0;
    }

    // Reverse: the limit is checked before the step, so the last step may
    // pass it by up to dt brake.
    if (keys.brake && keys.ctrl && !keys.shift && !keys.alt && s.speed <= 0.0 &&
        s.speed >= -settings.reverseMaxSpeed / kKmhPerMs)
        s.speed -= dt * settings.brake;

    // Steering; centring always goes at the full rate.
    const double rate = dt * settings.steeringSpeed; // steering-position units this frame
    const double step = keys.ctrl ? rate * kFineSteering : rate;
    if (keys.left && !keys.shift && !keys.alt)
        s.steeringPosition = std::max(s.steeringPosition - step, -kSteeringLimit);
    else if (keys.right && !keys.shift && !keys.alt)
        s.steeringPosition = std::min(s.steeringPosition + step, kSteeringLimit);
    else
        s.steeringPosition = CentreSteering(s.steeringPosition, rate, kCentreSnap);
    if (s.steeringPosition < -kSteeringLimit)
        s.steeringPosition = -kSteeringOverrun;
    else if (s.steeringPosition > kSteeringLimit)
        s.steeringPosition = kSteeringOverrun;

    if (keys.centre && plain)
        s.steeringPosition = 0.0;
    return s;
}

double CentreSteering(double position, double step, double snap) {
    const double reach = std::fabs(snap); // steering-position units
    if (position < 0.0) {
        const double next = position + step;
        return next > reach ? 0.0 : next;
    }
    if (position <= reach)
        return 0.0;
    const double next = position - step;
    return next < -reach ? 0.0 : next;
}

} // namespace roverkin
