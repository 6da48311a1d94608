// How far the wheels have turned: one unit of state is one revolution.
#pragma once

namespace roverkin {

struct WheelStates {
    double rear = 0.0, front = 0.0, middle = 0.0; // revolutions, 0..1 in normal running
};

struct WheelCircumferences {
    double rear = 0.0, front = 0.0, middle = 0.0; // m
};

// The states after driving `distance` metres (negative when reversing).
// The rear and middle states keep only the fraction of a revolution when
// they pass 1, and gain 1 when they fall below 0; the front state loses
// exactly 1 when it passes 1 and gains 1 below 0. The middle state moves
// only when the vehicle has middle axles. A wheel whose circumference is 0
// (or not finite) keeps its state instead of jumping to an infinite one.
WheelStates advanceWheelStates(WheelStates states, const WheelCircumferences& circumferences, double distance,
                               bool middleAxles);

} // namespace roverkin
