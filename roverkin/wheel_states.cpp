/*
 * Turns each wheel set's rotation state, in revolutions, by the distance driven divided by its
 * circumference. A circumference of zero, or one that is not finite, leaves that state unchanged.
 * Each state is then brought back into the range 0..1.
 */
#include "wheel_states.h"

#include <cmath>

namespace roverkin {

namespace {

double advanced(double state, double distance, double circumference) {
    if (circumference == 0.0 || !std::isfinite(circumference))
        return state;
    return state + distance / circumference;
}

double wrappedFraction(double state) {
    // Example: 2.3 becomes 0.3, and -0.25 becomes 0.75.
    if (state > 1.0)
        return state - std::floor(state);
    if (state < 0.0)
        return state + 1.0;
    return state;
}

} // namespace

WheelStates advanceWheelStates(WheelStates states, const WheelCircumferences& circumferences, double distance,
                               bool middleAxles) {
    states.rear = advanced(states.rear, distance, circumferences.rear);
    states.front = advanced(states.front, distance, circumferences.front);
    // Without middle axles the middle state is returned untouched.
    if (middleAxles)
        states.middle = wrappedFraction(advanced(states.middle, distance, circumferences.middle));
    states.rear = wrappedFraction(states.rear);
    // The front state is wrapped by a single turn: 1.25 gives 0.25.
    if (states.front > 1.0)
        states.front -= 1.0;
    else if (states.front < 0.0)
        states.front += 1.0;
    return states;
}

} // namespace roverkin
