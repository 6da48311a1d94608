// Watchpod: a camera vessel that tracks a named target. While it has the
// input focus it turns the cockpit view towards the target, zooms so that
// the target keeps a fixed apparent size, and shows the target's data on
// the head-up display. It asks for its own deletion once the target is
// more than 10,000 km away.
#pragma once

#include "corvane.h"

class Watchpod : public VESSEL3 {
public:
    // Creates the crosshair pen (style 1, width 3, white).
    Watchpod(OBJHANDLE hVessel, int flightModel);
    // Releases the pen.
    ~Watchpod();
    Watchpod(const Watchpod&) = delete;
    Watchpod& operator=(const Watchpod&) = delete;

    // Host callbacks, in slot order.
    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override;
    void clbkPreStep(double simt, double simdt, double mjd) override;
    void clbkPostStep(double simt, double simdt, double mjd) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override;
    bool clbkLoadGenericCockpit() override;
    int clbkHostMessage(int msgid, int prm, void* context) override;
    bool clbkLoadPanel2D(int id, PANELHANDLE hPanel, DWORD viewW, DWORD viewH) override;
    bool clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, cvapi::Sketchpad* skp) override;
    using VESSEL3::clbkDrawHUD;
    void clbkRenderHUD(int mode, const HUDPAINTSPEC* hps, SURFHANDLE hDefaultTex) override;

    // Stores name (NUL-terminated; null is taken as empty) as the target's
    // name, cut to kMaxName characters.
    void SetTargetName(const char* name);

    // Message id and parameter of the target-name message; the same pair,
    // with a pointer to a double, asks a target for its mission time.
    static constexpr int kTargetMessage = 4096;
    static constexpr int kTargetMessageParam = 1;
    // Most characters of a target name that are kept.
    static constexpr int kMaxName = 255;
    // Distance to the target beyond which the camera asks for its own
    // deletion, m (10,000 km).
    static constexpr double kMaxTargetDistance = 10000000.0;

private:
    // The target dialog: asks the user for a target name.
    void OpenTargetDialog();
    // Draws the seven data lines of the target behind `target`.
    void DrawTargetData(cvapi::Sketchpad* skp, VESSEL* target, DWORD w, DWORD h);

    char targetName[kMaxName + 1] = {}; // tracked vessel's name, NUL-terminated
    double frameSize = 50.0;            // m, length about the target the aperture frames, 50..200
    cvapi::Pen* hudPen = nullptr;       // crosshair pen, owned
    // The target's object as the host gives it. Kept as a VESSEL, not a
    // VESSEL3: a target may be a VESSEL2-level class (the launch-pad
    // modules), which has no generic message callback.
    VESSEL* targetVessel = nullptr;
    double targetDistance = 0.0;      // m, camera to target, from the last tracking step
    double polarAngle = 0.0;          // rad, horizontal view angle last given to the host, positive left
    double azimuthAngle = 0.0;        // rad, vertical view angle last given to the host, positive up
    double aperture = 0.0;            // rad, aperture last given to the host
    OBJHANDLE targetHandle = nullptr; // found for targetName in the last tracking step
};

namespace watchpod {

// The target dialog's callback: the host calls it with the entered text
// and the camera it was opened for (usrdata). Stores the text as the
// camera's target name and returns whether a vessel of that name exists;
// the name is kept either way. A null camera is ignored (false).
bool TargetDialogClosed(void* id, char* str, void* usrdata);

} // namespace watchpod
