// Exports of the ZellarinPortique module.
#include "module_frame.h"
#include "zellarin_portique.h"

// Builds one ZellarinPortique per host vessel; the object it returns is later released through
// cvcExit.
CVC_EXPORT VESSEL* cvcInit(OBJHANDLE hVessel, int flightModel) {
    return frame::createVessel<ZellarinPortique>(hVessel, flightModel);
}

// Takes only vessels made by cvcInit, because they are destroyed as ZellarinPortique.
CVC_EXPORT void cvcExit(VESSEL* vessel) {
    frame::destroyVessel<ZellarinPortique>(vessel);
}

CVC_EXPORT int GetModuleVersion() {
    return frame::moduleVersion("Apr 25 2006");
}
