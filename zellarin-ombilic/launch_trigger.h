// The tower's launch detection, kept apart so that its thresholds can be
// checked on their own.
#pragma once

// Whether the focus vessel is lifting off past the tower: its main engine
// above 0.1 while it climbs between 7.35 m and 100 m, all bounds exclusive,
// and the HT arm resting at or heading for full progress (any status above
// MovingToZero, out-of-range values included). A comparison with a value
// that is not a number is false, so such a reading never fires.
inline bool LaunchDetected(double mainEngineLevel, int htStatus, double focusAltitude) {
    return mainEngineLevel > 0.1 && htStatus > 1 && focusAltitude > 7.35 && focusAltitude < 100.0;
}
