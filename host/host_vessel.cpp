#include "host/host_vessel.h"

#include "corvane/cvapi.h"
#include "host/reading.h"

namespace host {

void HostVessel::clbkSetClassCaps(FILEHANDLE cfg) {
    double mass = 1000, size = 1;
    char mesh[512] = {};
    cvapiReadItem_float(cfg, "Mass", mass);
    cvapiReadItem_float(cfg, "Size", size);
    SetEmptyMass(mass);
    SetSize(size);
    if (cvapiReadItem_string(cfg, "Mesh", mesh, sizeof mesh) && mesh[0])
        AddMesh(mesh);
}

} // namespace host
