// The head-up display: two pedal gauges (throttle, brake) and the speed,
// drawn over the host's own display. Positions are fractions of the
// viewport, so the gauges keep their place at any screen size.
#include <cstdio>

#include "roverkin.h"
#include "units_and_keys.h"

namespace {

using frame::kKmhPerMs;
constexpr DWORD kTextColour = 0xff0000; // host colour format
constexpr double kGaugeTop = 0.25;      // of the height, frames' top
constexpr double kGaugeBottom = 0.35;   // of the height, frames' bottom
constexpr double kBarBase = 0.252;      // of the height, bars' bottom less a full bar
constexpr double kBarFull = 0.096;      // of the height, a full pedal's bar
constexpr double kTextBelowBars = 0.1;  // of the height, speed text under the bars

// Truncation towards zero, as pixel coordinates are taken.
int px(double v) {
    return static_cast<int>(v);
}

} // namespace

bool Roverkin::clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, cvapi::Sketchpad* skp) {
    VESSEL3::clbkDrawHUD(mode, hps, skp);
    if (!skp)
        return true;
    DWORD width = 0, height = 0; // pixels
    cvapiGetViewportSize(&width, &height);
    const double w = width, h = height; // pixels

    skp->SelectPen(hudPen);
    skp->SelectBrush(nullptr);
    // Gauge frames: throttle, then brake.
    skp->DrawRectangle(px(0.03 * w), px(kGaugeTop * h), px(0.04 * w), px(kGaugeBottom * h));
    skp->DrawRectangle(px(0.042 * w), px(kGaugeTop * h), px(0.052 * w), px(kGaugeBottom * h));

    // Bars growing upwards from a common bottom; a released pedal still
    // draws its bar, of zero height.
    const double base = kBarBase * h + kBarFull * h; // pixels
    skp->SelectBrush(throttleBrush);
    skp->DrawRectangle(px(0.0305 * w), px(base - px(throttlePedal * kBarFull * h)), px(0.0395 * w), px(base));
    skp->SetTextColour(kTextColour);
    skp->SelectBrush(brakeBrush);
    skp->DrawRectangle(px(0.0425 * w), px(base - px(brakePedal * kBarFull * h)), px(0.0515 * w), px(base));

    // The signed speed: negative in reverse.
    char text[64];
    const int written = std::snprintf(text, sizeof text, "Speed: %.1f km/h", speed * kKmhPerMs);
    int length = written < 0 ? 0 : written; // characters put in text
    if (length >= static_cast<int>(sizeof text))
        length = static_cast<int>(sizeof text) - 1;
    skp->PutText(px(0.03 * w), px(base + kTextBelowBars * h), text, length);
    return true;
}
