#include "watchpod.h"

Watchpod::Watchpod(OBJHANDLE hVessel, int flightModel) : VESSEL3(hVessel, flightModel) {
    hudPen = cvapiCreatePen(1, 3, 0xFFFFFF);
}

Watchpod::~Watchpod() {
    cvapiReleasePen(hudPen);
}
