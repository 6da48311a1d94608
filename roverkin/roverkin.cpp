// Life of a vehicle object and the callbacks that are not configuration.
#include "roverkin.h"

namespace {

// Gives the head-up display's drawing objects back to the host. Never
// throws, whatever the host's operations do.
void releaseDrawingObjects(cvapi::Brush* throttleBrush, cvapi::Pen* hudPen, cvapi::Brush* brakeBrush) noexcept {
    try {
        cvapiReleaseBrush(throttleBrush);
    } catch (...) {
    }
    try {
        cvapiReleasePen(hudPen);
    } catch (...) {
    }
    try {
        cvapiReleaseBrush(brakeBrush);
    } catch (...) {
    }
}

} // namespace

Roverkin::Roverkin(OBJHANDLE hVessel, int flightModel) : VESSEL3(hVessel, flightModel) {
    // A host operation that throws (std::bad_alloc) fails the construction,
    // and cvcInit returns null; what was made goes back first.
    try {
        throttleBrush = cvapiCreateBrush(0x800000);
        hudPen = cvapiCreatePen(1, 1, 0xff0000);
        brakeBrush = cvapiCreateBrush(0x660000aa);
    } catch (...) {
        releaseDrawingObjects(throttleBrush, hudPen, brakeBrush);
        throw;
    }
}

// The owned lists, arrays and animation components go with their smart
// pointers; the drawing objects go back to the host.
Roverkin::~Roverkin() {
    releaseDrawingObjects(throttleBrush, hudPen, brakeBrush);
}

// The vehicle keeps nothing of its own in a scenario.
void Roverkin::clbkSaveState(FILEHANDLE scn) {
    SaveDefaultState(scn);
}

void Roverkin::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line = nullptr;
    while (cvapiReadScenario_nextline(scn, line))
        ParseScenarioLineEx(line, status);
}

void Roverkin::clbkPostStep(double, double, double) {}

int Roverkin::clbkHostMessage(int, int, void*) {
    return 0;
}
