// Exports of the ZellarinOmbilic module.
#include "module_frame.h"
#include "zellarin_ombilic.h"

// Builds the tower for hVessel through the frame helper; cvcExit hands it back to the helper under
// the same ZellarinOmbilic type.
CVC_EXPORT VESSEL* cvcInit(OBJHANDLE hVessel, int flightModel) {
    return frame::createVessel<ZellarinOmbilic>(hVessel, flightModel);
}

CVC_EXPORT void cvcExit(VESSEL* vessel) {
    frame::destroyVessel<ZellarinOmbilic>(vessel);
}

// The frame helper derives the version from the given string, which differs from the one
// ModuleDate returns.
CVC_EXPORT int GetModuleVersion() {
    return frame::moduleVersion("Aug 30 2010");
}

CVC_EXPORT const char* ModuleDate() {
    return "Dec 11 2010";
}
