// The driver's keys: pedals and steering on the numeric keypad, Ctrl+G for
// the towing hook, Ctrl+L for the lights, and the remote keyboard of
// "Listen_From".
#include "controls_math.h"
#include "platform.h"
#include "roverkin.h"

namespace {

constexpr double kTailLightIntensity = 0.001; // rear lights while driving, 0..1
constexpr double kBrakeLightIntensity = 1.0;  // rear lights while braking, 0..1

// Windows virtual keys polled on the physical keyboard, and the scan codes
// they stand for in the keyboard state handed to the key handlers.
struct RemoteKey {
    int virtualKey;
    int scanCode;
};
constexpr RemoteKey kRemoteDriveKeys[] = {
    {0x68, roverkin::kKeyPad8}, {0x62, roverkin::kKeyPad2}, {0x64, roverkin::kKeyPad4},
    {0x66, roverkin::kKeyPad6}, {0x65, roverkin::kKeyPad5}, {0x11, roverkin::kKeyLeftCtrl}, // Ctrl, either side
};
constexpr int kVirtualKeyG = 0x47;
constexpr int kVirtualKeyL = 0x4C;

// Whether a Windows virtual key is held on the physical keyboard now (the
// high bit of the async key state; its "pressed since the last query" bit
// is process-wide and is not used).
bool physicallyHeld(int virtualKey) {
    return (static_cast<unsigned short>(platform::asyncKeyState(virtualKey)) & 0x8000u) != 0;
}

void setRearIntensity(LightEmitter* a, LightEmitter* b, double intensity) {
    if (a)
        a->SetIntensity(intensity);
    if (b)
        b->SetIntensity(intensity);
}

void toggle(LightEmitter* light) {
    if (light)
        light->Activate(!light->IsActive());
}

} // namespace

int Roverkin::clbkConsumeDirectKey(char* kstate) {
    const double dt = cvapiGetSimStep(); // s
    const bool rearLightsOn = rearLight1 && rearLight1->IsActive();

    // Tail lights stay dim unless the brake is worked below.
    if (rearLightsOn)
        setRearIntensity(rearLight1, rearLight2, kTailLightIntensity);

    roverkin::DriveState state;
    state.speed = speed;
    state.throttlePedal = throttlePedal;
    state.brakePedal = brakePedal;
    state.steeringPosition = steeringPosition;
    roverkin::DriveSettings settings;
    settings.acceleration = acceleration;
    settings.brake = brake;
    settings.maxSpeed = maxSpeed;
    settings.reverseMaxSpeed = reverseMaxSpeed;
    settings.fullPedalTime = fullPedalTime;
    settings.steeringSpeed = steeringSpeed;
    settings.gravity = gravity;
    bool braking = false;
    state = roverkin::applyDriverKeys(state, roverkin::readDriverKeys(kstate), settings, dt, braking);
    speed = state.speed;
    throttlePedal = state.throttlePedal;
    brakePedal = state.brakePedal;
    steeringPosition = state.steeringPosition;

    if (braking && rearLightsOn)
        setRearIntensity(rearLight1, rearLight2, kBrakeLightIntensity);

    movingForward = speed > 0.0;
    movingBackward = speed < 0.0;
    steeringLeft = steeringPosition < 0.0;
    steeringRight = steeringPosition > 0.0;
    return 0; // the host's own key handling still sees every key
}

// Acts on the keyboard state that comes with the event, whatever the event
// is: Ctrl+G held (neither Shift nor Alt) works the towing hook, else Ctrl+L
// held switches the lights. The event's key code and down flag are not
// looked at.
int Roverkin::clbkConsumeBufferedKey(DWORD, bool, char* kstate) {
    if (!kstate)
        return 0;
    const roverkin::DriverKeys modifiers = roverkin::readDriverKeys(kstate);
    if (!modifiers.ctrl || modifiers.shift || modifiers.alt)
        return 0;
    if (static_cast<unsigned char>(kstate[roverkin::kKeyG]) & 0x80) {
        ToggleTow();
        return 1;
    }
    if (static_cast<unsigned char>(kstate[roverkin::kKeyL]) & 0x80) {
        // Each light toggles on its own; as all four start off they go on
        // and off together. The rear lights come on dim.
        LightEmitter* const pairs[2][2] = {{frontLight1, rearLight1}, {frontLight2, rearLight2}};
        for (LightEmitter* const* pair : pairs) {
            toggle(pair[0]);
            toggle(pair[1]);
            if (pair[1])
                pair[1]->SetIntensity(kTailLightIntensity);
        }
        return 1;
    }
    return 0;
}

void Roverkin::PollRemoteKeys() {
    // G and L count once per press, each vehicle on its own: a key is sent
    // when it goes from up at this vehicle's previous poll to held now.
    // Holding Ctrl+G must not hook and unhook on every step, and a press
    // made while the listened-to vessel has no focus is not replayed later.
    const bool gHeld = physicallyHeld(kVirtualKeyG);
    const bool lHeld = physicallyHeld(kVirtualKeyL);
    const bool gPressed = gHeld && !remoteGHeld;
    const bool lPressed = lHeld && !remoteLHeld;
    remoteGHeld = gHeld;
    // A new L together with a new G waits for the next poll.
    if (!gPressed)
        remoteLHeld = lHeld;

    const OBJHANDLE source = cvapiGetVesselByName(listenFrom);
    if (!source || !cvapiIsVessel(source))
        return;
    char kstate[256] = {};
    // Without the focus on it, the keyboard is not the source's. When the
    // source is this vehicle, the host already hands it the keys.
    if (cvapiGetFocusObject() != source || source == GetHandle())
        return;
    for (const RemoteKey& k : kRemoteDriveKeys)
        if (platform::asyncKeyState(k.virtualKey) != 0)
            kstate[k.scanCode] = static_cast<char>(0x80);
    clbkConsumeDirectKey(kstate);

    if (gPressed) {
        kstate[roverkin::kKeyG] = static_cast<char>(0x80);
        SendBufferedKey(roverkin::kKeyG, true, kstate);
    } else if (lPressed) {
        kstate[roverkin::kKeyL] = static_cast<char>(0x80);
        SendBufferedKey(roverkin::kKeyL, true, kstate);
    }
}
