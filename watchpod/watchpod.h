// Watchpod: a camera vessel that tracks a named target.
#pragma once

#include "corvane.h"

class Watchpod final : public VESSEL3 {
public:
    // Creates the crosshair pen (style 1, width 3, white).
    Watchpod(OBJHANDLE hVessel, int flightModel);
    // Releases the pen.
    ~Watchpod();

private:
    char targetName[256] = {}; // tracked vessel's name, at most 255 characters
    double frameSize = 50;     // m, length about the target the aperture frames
    cvapi::Pen* hudPen = nullptr;
    VESSEL3* targetVessel = nullptr;
    double targetDistance = 0; // m
    double polarAngle = 0;     // rad
    double azimuthAngle = 0;   // rad
    double aperture = 0;       // rad
    OBJHANDLE targetHandle = nullptr;
};
