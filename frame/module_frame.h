// Pieces every module's exports are made of: the version cache and the
// creation and destruction of one vessel object per vessel.
#pragma once

#include <new>

#include "corvane/module.h"
#include "corvane/vessel.h"
#include "guarded_vessel.h"

namespace frame {

// The module's version: Date2Int of its version date, asked of the host
// once and cached. A result of 0 is not cached, so the next call asks again.
int moduleVersion(const char* versionDate);

// cvcInit: one new vessel object of class T, constructed with the host's
// arguments unchanged, its callbacks guarded (Guarded<T>). Returns its
// VESSEL part, or null when it cannot be made. No exception leaves.
template <class T> VESSEL* createVessel(OBJHANDLE hVessel, int flightModel) {
    static_assert(!std::is_final<T>::value,
                  "a vessel class must not be final: the frame derives its guard from it");
    try {
        return static_cast<VESSEL*>(new (std::nothrow) Guarded<T>(hVessel, flightModel));
    } catch (...) {
        return nullptr;
    }
}

// cvcExit: destroys an object made by createVessel<T>; null is ignored.
template <class T> void destroyVessel(VESSEL* vessel) {
    try {
        delete static_cast<Guarded<T>*>(static_cast<T*>(vessel));
    } catch (...) {
    }
}

} // namespace frame
