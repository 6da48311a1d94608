// The driver's pedals and steering, free of the host: what the numeric
// keypad does to the speed and the steering position in one frame.
#pragma once

namespace roverkin {

// Keyboard scan codes the vehicle reads.
enum ScanCode : int {
    kKeyPad8 = 0x48, // throttle
    kKeyPad2 = 0x50, // brake, reverse with Ctrl
    kKeyPad4 = 0x4B, // steer left
    kKeyPad6 = 0x4D, // steer right
    kKeyPad5 = 0x4C, // centre the steering
    kKeyG = 0x22,    // towing hook, with Ctrl
    kKeyL = 0x26,    // lights, with Ctrl
    kKeyLeftCtrl = 0x1D,
    kKeyRightCtrl = 0x9D,
    kKeyLeftShift = 0x2A,
    kKeyRightShift = 0x36,
    kKeyLeftAlt = 0x38,
    kKeyRightAlt = 0xB8,
};

// The keys of a keyboard state (256 bytes by scan code, a key held while
// bit 0x80 of its byte is set) that drive the vehicle.
struct DriverKeys {
    bool throttle = false, brake = false, left = false, right = false, centre = false;
    bool ctrl = false, shift = false, alt = false; // either side
};

DriverKeys readDriverKeys(const char* kstate);

// What the pedals and the steering act on.
struct DriveState {
    double speed = 0.0;            // m/s, signed, along the heading
    double throttlePedal = 0.0;    // 0..1
    double brakePedal = 0.0;       // 0..1
    double steeringPosition = 0.0; // -0.5 full left .. +0.5 full right
};

struct DriveSettings {
    double acceleration = 0.0;    // multiples of the local surface gravity at full throttle
    double brake = 0.0;           // multiples of gravity at full brake; m/s^2 in reverse
    double maxSpeed = 0.0;        // km/h, above which the throttle does nothing
    double reverseMaxSpeed = 0.0; // km/h
    double fullPedalTime = 0.0;   // s to press a pedal fully; 0 or less: at once
    double steeringSpeed = 0.0;   // steering-position units per second
    double gravity = 0.0;         // m/s^2, local surface gravity
};

// One frame of `dt` seconds with `keys` held. Modifiers: throttle, brake
// and centring need no Ctrl, Shift or Alt; reverse is Ctrl + brake; Ctrl
// makes the steering ten times finer; Shift or Alt stop the steering keys
// (the steering then returns to centre). `braking` tells whether the brake
// pedal was worked this frame (the brake lights go up).
//
// The pedals ramp by dt / fullPedalTime per frame up to 1 and drop to 0 as
// soon as their key is let go. Throttle adds dt acceleration pedal gravity
// to the speed while the speed is at most maxSpeed / 3.6 m/s; braking takes
// dt brake pedal gravity away and stops at 0; reverse takes dt brake away
// (no pedal, no gravity) while 0 >= speed >= -reverseMaxSpeed / 3.6.
DriveState applyDriverKeys(DriveState state, const DriverKeys& keys, const DriveSettings& settings, double dt,
                           bool& braking);

// The steering returning to centre by `step` per frame. Left of centre
// (negative) the position moves right by `step`; right of centre it moves
// left by `step`, or goes to 0 at once when it is within |snap| of centre.
// A step may carry the position past centre by at most |snap| (-0.01 with a
// step of 0.032 gives 0.022, which the next frame takes to 0); a step that
// would carry it farther stops at 0 instead. Without that stop a step larger
// than the position would swing the wheels from side to side for ever: with
// a "Steering_Speed" of 2 at 20 frames/s (a step of 0.1), 0.1 would go to
// -2.8e-17 (rounding), then back to about 0.1, and so on.
double CentreSteering(double position, double step, double snap);

} // namespace roverkin
