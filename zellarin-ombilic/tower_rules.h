// The tower's decisions at their thresholds, kept apart so that they can be
// checked on their own: the launch detection and the lamps' night test.
#pragma once

// Whether the focus vessel is lifting off past the tower: its main engine
// above 0.1 while it climbs between 7.35 m and 100 m, all bounds exclusive,
// and the HT arm resting at or heading for full progress (any status above
// MovingToZero, out-of-range values included). A comparison with a value
// that is not a number is false, so such a reading never fires.
inline bool LaunchDetected(double mainEngineLevel, int htStatus, double focusAltitude) {
    return mainEngineLevel > 0.1 && htStatus > 1 && focusAltitude > 7.35 && focusAltitude < 100.0;
}

// The lamp level after the night test. sunHeight is the height of the
// global origin (the sun) over the tower's horizontal plane, in the tower's
// frame: below it (negative) is night and lights the lamps, above it is day
// and puts them out; exactly on the plane the lamps keep their level.
inline double LampLevel(double level, double sunHeight) {
    if (level < 1.0 && sunHeight < 0.0)
        return 1.0;
    if (level > 0.0 && sunHeight > 0.0)
        return 0.0;
    return level;
}
