// Vessel classes that the host provides itself, for classes whose
// configuration names no module: a plain object defined by its
// configuration (mass, size, mesh). See docs/host.md.
#pragma once

#include "corvane/vessel.h"

namespace host {

class HostVessel final : public VESSEL3 {
public:
    HostVessel(OBJHANDLE hVessel, int fmodel) : VESSEL3(hVessel, fmodel) {}
    void clbkSetClassCaps(FILEHANDLE cfg) override;
};

} // namespace host
