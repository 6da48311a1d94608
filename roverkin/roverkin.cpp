// Life of a vehicle object and the callbacks that are not configuration.
#include "roverkin.h"

Roverkin::Roverkin(OBJHANDLE hVessel, int flightModel) : VESSEL3(hVessel, flightModel) {
    throttleBrush = cvapiCreateBrush(0x800000);
    hudPen = cvapiCreatePen(1, 1, 0xff0000);
    brakeBrush = cvapiCreateBrush(0x660000aa);
}

// The owned lists, arrays and animation components go with their smart
// pointers; the drawing objects go back to the host.
Roverkin::~Roverkin() {
    cvapiReleaseBrush(throttleBrush);
    cvapiReleasePen(hudPen);
    cvapiReleaseBrush(brakeBrush);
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
