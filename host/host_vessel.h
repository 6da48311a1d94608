// Vessel classes that the host provides itself, for classes whose
// configuration names no module. See docs/host.md.
#pragma once

#include "corvane/vessel.h"

namespace host {

// A plain object defined by its configuration: "Mass" (kg, default 1000),
// "Size" (m, default 1), "Mesh" (optional).
class HostVessel : public VESSEL3 {
public:
    HostVessel(OBJHANDLE hVessel, int fmodel) : VESSEL3(hVessel, fmodel) {}
    virtual ~HostVessel() = default;
    void clbkSetClassCaps(FILEHANDLE cfg) override;
};

// "HostClass = LaunchVehicle": a vehicle that climbs straight up from where
// it stands once its main engine is lit, and answers the time query
// (message 4096 with parameter 1: seconds since ignition into a double).
class LaunchVehicle final : public HostVessel {
public:
    LaunchVehicle(OBJHANDLE hVessel, int fmodel) : HostVessel(hVessel, fmodel) {}
    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override;
    void clbkPreStep(double simt, double simdt, double mjd) override;
    int clbkHostMessage(int msgid, int prm, void* context) override;

private:
    double acceleration = 20; // m/s^2 upwards at full main engine, gravity included
    double ignitionAt = -1;   // s of simulation time when the engine is to be lit; -1: not planned
    bool lit = false;         // the engine has been lit (in this run or before it)
    double litAt = 0;         // s of simulation time when it was lit; negative: before the run
    double climbRate = 0;     // m/s, upwards
};

} // namespace host
