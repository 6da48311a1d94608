// The exports of the Roverkin module library.
#include "module_frame.h"
#include "roverkin.h"

// Builds a Roverkin for the host's vessel handle through the frame helper.
CVC_EXPORT VESSEL* cvcInit(OBJHANDLE hVessel, int flightModel) {
    return frame::createVessel<Roverkin>(hVessel, flightModel);
}

// Destroys a vessel made by cvcInit.
CVC_EXPORT void cvcExit(VESSEL* vessel) {
    frame::destroyVessel<Roverkin>(vessel);
}

CVC_EXPORT int GetModuleVersion() {
    return frame::moduleVersion("Aug 28 2016");
}

CVC_EXPORT const char* ModuleDate() {
    return "Jun 26 2017";
}

// Nothing is set up at load time, and nothing is released at unload.
CVC_EXPORT void InitModule(HINSTANCE) {}

CVC_EXPORT void ExitModule(HINSTANCE) {}
