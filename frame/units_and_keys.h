// Constants and helpers every module shares: the circle's ratio, the speed
// unit of the displays, and the test of a key in a keyboard state.
#pragma once

namespace frame {

constexpr double kPi = 3.14159265358979323846;

// km/h in one m/s.
constexpr double kKmhPerMs = 3.6;

// Whether the key of scan code `scanCode` is held in a keyboard state (256
// bytes by scan code, a key held while bit 0x80 of its byte is set); a null
// state holds no key.
inline bool keyHeld(const char* kstate, int scanCode) {
    return kstate && (static_cast<unsigned char>(kstate[scanCode]) & 0x80) != 0;
}

} // namespace frame
