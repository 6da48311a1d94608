#include "watchpod.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "guarded_vessel.h"
#include "target_line.h"
#include "tracking.h"
#include "units_and_keys.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegPerRad = 57.29577951308232;
constexpr DWORD kWhite = 0xFFFFFF;

// Scan codes of the keys the camera answers, and of the modifiers.
constexpr int kKeyUp = 0xC8, kKeyDown = 0xD0, kKeyR = 0x13;
constexpr int kLeftCtrl = 0x1D, kRightCtrl = 0x9D;
constexpr int kLeftAlt = 0x38, kRightAlt = 0xB8;
constexpr int kLeftShift = 0x2A, kRightShift = 0x36;

// Zoom: frameSize moves in these steps between these limits, m.
constexpr double kFrameStep = 50.0, kMinFrame = 50.0, kMaxFrame = 200.0;

bool held(const char* kstate, int key) {
    return frame::keyHeld(kstate, key);
}

// Copies at most maxChars characters of src (null: none) and a NUL.
void copyName(char* dst, const char* src, size_t maxChars) {
    size_t n = 0;
    if (src)
        while (n < maxChars && src[n] != '\0')
            ++n;
    std::memcpy(dst, src ? src : "", n);
    dst[n] = '\0';
}

} // namespace

Watchpod::Watchpod(OBJHANDLE hVessel, int flightModel) : VESSEL3(hVessel, flightModel) {
    hudPen = cvapiCreatePen(1, 3, kWhite);
}

// A destructor must not throw, whatever the host's operations do.
Watchpod::~Watchpod() {
    try {
        cvapiReleasePen(hudPen);
    } catch (...) {
    }
}

void Watchpod::SetTargetName(const char* name) {
    copyName(targetName, name, kMaxName);
}

// --- Class capabilities and scenario ----------------------------------------

void Watchpod::clbkSetClassCaps(FILEHANDLE) {
    SetEmptyMass(1000.0);
    SetClipRadius(0.01);
    frameSize = 50.0;
    std::memset(targetName, 0, sizeof targetName);
    SetCameraDefaultDirection(_V(0, 0, 1));
    SetCameraRotationRange(kTwoPi, kTwoPi, kTwoPi, kTwoPi);
    // Three ground points 120 degrees apart on a circle of 20 m, 20 m below
    // the origin, placed from the angle 30 degrees.
    const double a = 0.5235987755982988; // rad, 30 degrees
    const double r = 20.0;               // m
    SetTouchdownPoints(_V(r * std::cos(a), -r, -r * std::sin(a)), _V(0, -r, r),
                       _V(-r * std::cos(a), -r, -r * std::sin(a)));
    targetDistance = polarAngle = azimuthAngle = aperture = 0.0;
}

void Watchpod::clbkSaveState(FILEHANDLE scn) {
    SaveDefaultState(scn);
    cvapiWriteScenario_string(scn, "TARGET", targetName);
}

void Watchpod::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line = nullptr;
    while (cvapiReadScenario_nextline(scn, line)) {
        if (!watchpod::readTargetLine(line, targetName, kMaxName)) {
            ParseScenarioLineEx(line, status);
            continue;
        }
        // "Watchpod: Target Vessel Loaded-><name>", cut to 255 characters.
        static const char kPrefix[] = "Watchpod: Target Vessel Loaded->";
        char logLine[256];
        const size_t prefixLength = sizeof kPrefix - 1;
        std::memcpy(logLine, kPrefix, prefixLength);
        copyName(logLine + prefixLength, targetName, sizeof logLine - 1 - prefixLength);
        cvapiWriteLog(logLine);
    }
}

// --- Frame ------------------------------------------------------------------

void Watchpod::clbkPreStep(double, double, double) {}

void Watchpod::clbkPostStep(double, double, double) {
    OBJHANDLE self = GetHandle();
    // Past 10,000 km the camera is of no more use: ask the host to remove
    // it (the target takes the focus). Repeats every step, focused or not,
    // until the host does.
    if (targetDistance > kMaxTargetDistance)
        cvapiDeleteVessel(self, cvapiGetVesselByName(targetName));

    if (self != cvapiGetFocusObject())
        return;
    if (!cvapiCameraInternal())
        cvapiCameraAttach(self, 0);

    targetHandle = cvapiGetVesselByName(targetName);
    if (!cvapiIsVessel(targetHandle))
        return;
    targetVessel = cvapiGetVesselInterface(targetHandle);

    VECTOR3 r, g; // m, global frame: camera relative to target; camera
    GetRelativePos(targetHandle, r);
    GetGlobalPos(g);
    targetDistance = watchpod::length(r);

    aperture = watchpod::apertureFor(frameSize, targetDistance);
    cvapiCameraSetAperture(aperture);

    VECTOR3 local; // m, the target in the camera's own frame
    Global2Local(_V(g.x - r.x, g.y - r.y, g.z - r.z), local);
    watchpod::ViewAngles angles = watchpod::viewAngles(local);
    polarAngle = angles.polar;
    // The view's vertical angle is the signed elevation of the target, so
    // that a target below the camera's horizontal plane is looked down at
    // (the unsigned arc cosine of the horizontal distance over the
    // distance would look up at its mirror image instead).
    azimuthAngle = angles.elevation;
    cvapiCameraSetCockpitDir(polarAngle, azimuthAngle, false);
}

// --- Keys and messages --------------------------------------------------------

int Watchpod::clbkConsumeBufferedKey(DWORD, bool down, char* kstate) {
    // The decision rests on the key state delivered with the event, not on
    // the key code; no state means no key held.
    if (!down || !kstate)
        return 0;
    const bool ctrl = held(kstate, kLeftCtrl) || held(kstate, kRightCtrl);
    const bool alt = held(kstate, kLeftAlt) || held(kstate, kRightAlt);
    const bool shift = held(kstate, kLeftShift) || held(kstate, kRightShift);
    if (held(kstate, kKeyUp) && !ctrl && !alt && !shift) {
        frameSize -= kFrameStep;
        if (frameSize < kMinFrame)
            frameSize = kMinFrame;
        return 1;
    }
    if (held(kstate, kKeyDown) && !ctrl && !alt && !shift) {
        frameSize += kFrameStep;
        if (frameSize > kMaxFrame)
            frameSize = kMaxFrame;
        return 1;
    }
    if (held(kstate, kKeyR) && ctrl && !alt && !shift) {
        OpenTargetDialog();
        return 1;
    }
    return 0;
}

void Watchpod::OpenTargetDialog() {
    cvapiOpenInputBox("Reference Vessel", watchpod::TargetDialogClosed, nullptr, 35, this);
}

bool watchpod::TargetDialogClosed(void*, char* str, void* usrdata) {
    Watchpod* camera = static_cast<Watchpod*>(usrdata);
    if (!camera)
        return false;
    camera->SetTargetName(str);
    // The host calls this as it calls a callback: nothing may leave.
    return frame::guard(*camera, "TargetDialogClosed", false,
                        [&] { return str && cvapiIsVessel(cvapiGetVesselByName(str)); });
}

int Watchpod::clbkHostMessage(int msgid, int prm, void* context) {
    // The new target's name. A message without text is refused rather than
    // read through a null pointer.
    if (msgid != kTargetMessage || prm != kTargetMessageParam || !context)
        return 0;
    SetTargetName(static_cast<const char*>(context));
    return 1;
}

bool Watchpod::clbkLoadGenericCockpit() {
    return false;
}

bool Watchpod::clbkLoadPanel2D(int, PANELHANDLE, DWORD, DWORD) {
    return true;
}

// --- Head-up display ----------------------------------------------------------

void Watchpod::clbkRenderHUD(int, const HUDPAINTSPEC*, SURFHANDLE) {}

bool Watchpod::clbkDrawHUD(int mode, const HUDPAINTSPEC*, cvapi::Sketchpad* skp) {
    if (mode == 0 || !skp)
        return true;
    DWORD w = 0, h = 0; // pixels
    cvapiGetViewportSize(&w, &h);
    const double W = w, H = h;
    auto px = [](double v) { return static_cast<int>(v); };

    skp->SelectPen(hudPen);
    const int cx = px(0.5 * W), cy = px(0.5 * H);
    skp->DrawLine(cx, px(0.1 * H), cx, px(0.45 * H));
    skp->DrawLine(cx, px(0.55 * H), cx, px(0.9 * H));
    skp->DrawLine(cx, px(0.49 * H), cx, px(0.51 * H));
    skp->DrawLine(px(0.1 * W), cy, px(0.45 * W), cy);
    skp->DrawLine(px(0.55 * W), cy, px(0.9 * W), cy);
    skp->DrawLine(px(0.49 * W), cy, px(0.51 * W), cy);
    skp->SetTextColour(kWhite);

    if (!cvapiIsVessel(targetHandle) || !targetVessel)
        return true;
    // The object is taken afresh from the handle: the one kept from the
    // last tracking step may have gone with its vessel.
    if (VESSEL* target = cvapiGetVesselInterface(targetHandle))
        DrawTargetData(skp, target, w, h);
    return true;
}

void Watchpod::DrawTargetData(cvapi::Sketchpad* skp, VESSEL* target, DWORD w, DWORD h) {
    // Mission time of the target, s. Asked only of a target that has the
    // generic message callback (VESSEL3 level) and is not a camera of this
    // class, which would take the pointer for a target name. A camera is
    // recognised by its type, so also under any class name configured
    // with this module (a copy of this library loaded under another module
    // name would be a different type and is not recognised). The callback's
    // result says nothing about the time: the double starts as NaN, and the
    // target has answered when it holds a finite value afterwards. A target
    // that leaves no finite value has no time to show, and the line then
    // reads "MET: --".
    double met = std::numeric_limits<double>::quiet_NaN();
    if (target->Version() >= 2) {
        VESSEL3* v3 = static_cast<VESSEL3*>(target);
        if (!dynamic_cast<Watchpod*>(v3))
            v3->clbkHostMessage(kTargetMessage, kTargetMessageParam, &met);
    }
    const bool answered = std::isfinite(met);

    const int x = static_cast<int>(0.1 * w);
    const double top = 0.1 * h; // pixels
    char text[256];
    auto put = [&](double offset, int len) {
        if (len < 0)
            return;
        if (len > int(sizeof text) - 1)
            len = int(sizeof text) - 1;
        skp->PutText(x, static_cast<int>(top + offset), text, len);
    };
    put(0, std::snprintf(text, sizeof text, "Altitude\t: %03.3f km", target->GetAltitude() / 1000.0));
    put(20, std::snprintf(text, sizeof text, "Distance\t: %03.3f km", targetDistance / 1000.0));
    put(40, std::snprintf(text, sizeof text, "Velocity\t: %04.0f m/s", target->GetGroundspeed()));
    // 0xB0 is the degree sign of the display's character set; written
    // apart so that no hex escape runs into the text after it.
    put(80, std::snprintf(text, sizeof text,
                          "Polar   : %03.1f "
                          "\xB0",
                          polarAngle * kDegPerRad));
    put(100, std::snprintf(text, sizeof text,
                           "Azimuth : %03.1f "
                           "\xB0",
                           azimuthAngle * kDegPerRad));
    put(120, std::snprintf(text, sizeof text,
                           "Aperture: %03.2f "
                           "\xB0",
                           aperture * kDegPerRad));
    if (answered)
        put(160, std::snprintf(text, sizeof text, "MET: %03.2f s", met));
    else
        put(160, std::snprintf(text, sizeof text, "MET: --"));
}
