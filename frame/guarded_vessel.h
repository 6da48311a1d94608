// No exception leaves a module through a callback. The host calls a
// module's vessel object through its callback table; an exception thrown
// inside (an allocation of the module failing, or one of the host's own
// operations throwing std::bad_alloc) must not travel back into the host,
// which cannot handle it. Guarded<T> is the object a module really makes:
// its class T with every callback that a module of ours overrides wrapped
// so that an exception ends the callback with the host's neutral result
// (nothing, 0 or false) and one log line "<vessel>: <callback> failed:
// <what>". The vessel goes on with whatever state it had reached.
#pragma once

#include <exception>
#include <type_traits>

#include "corvane/vessel.h"

namespace frame {

// Writes "<vessel>: <callback> failed: <what>" to the host log; never throws.
void reportFailure(const VESSEL& vessel, const char* callback, const char* what) noexcept;

// Runs call(); on an exception reports it and returns `failed`.
template <class R, class Call> R guard(const VESSEL& vessel, const char* callback, R failed, Call call) noexcept {
    try {
        return call();
    } catch (const std::exception& e) {
        reportFailure(vessel, callback, e.what());
    } catch (...) {
        reportFailure(vessel, callback, "unknown exception");
    }
    return failed;
}
template <class Call> void guard(const VESSEL& vessel, const char* callback, Call call) noexcept {
    try {
        call();
    } catch (const std::exception& e) {
        reportFailure(vessel, callback, e.what());
    } catch (...) {
        reportFailure(vessel, callback, "unknown exception");
    }
}

// The callbacks of the VESSEL2 table.
template <class T> class GuardedCallbacks2 : public T {
public:
    using T::T;
    void clbkSetClassCaps(FILEHANDLE cfg) override {
        guard(*this, "clbkSetClassCaps", [&] { T::clbkSetClassCaps(cfg); });
    }
    void clbkSaveState(FILEHANDLE scn) override {
        guard(*this, "clbkSaveState", [&] { T::clbkSaveState(scn); });
    }
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override {
        guard(*this, "clbkLoadStateEx", [&] { T::clbkLoadStateEx(scn, status); });
    }
    void clbkPostCreation() override {
        guard(*this, "clbkPostCreation", [&] { T::clbkPostCreation(); });
    }
    void clbkPreStep(double simt, double simdt, double mjd) override {
        guard(*this, "clbkPreStep", [&] { T::clbkPreStep(simt, simdt, mjd); });
    }
    void clbkPostStep(double simt, double simdt, double mjd) override {
        guard(*this, "clbkPostStep", [&] { T::clbkPostStep(simt, simdt, mjd); });
    }
    int clbkConsumeDirectKey(char* kstate) override {
        return guard(*this, "clbkConsumeDirectKey", 0, [&] { return T::clbkConsumeDirectKey(kstate); });
    }
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override {
        return guard(*this, "clbkConsumeBufferedKey", 0,
                     [&] { return T::clbkConsumeBufferedKey(key, down, kstate); });
    }
    bool clbkLoadGenericCockpit() override {
        return guard(*this, "clbkLoadGenericCockpit", false, [&] { return T::clbkLoadGenericCockpit(); });
    }
};

// ... and those VESSEL3 adds.
template <class T> class GuardedCallbacks3 : public GuardedCallbacks2<T> {
public:
    using GuardedCallbacks2<T>::GuardedCallbacks2;
    using GuardedCallbacks2<T>::clbkDrawHUD;
    int clbkHostMessage(int msgid, int prm, void* context) override {
        return guard(*this, "clbkHostMessage", 0, [&] { return T::clbkHostMessage(msgid, prm, context); });
    }
    bool clbkLoadPanel2D(int id, PANELHANDLE hPanel, DWORD viewW, DWORD viewH) override {
        return guard(*this, "clbkLoadPanel2D", false,
                     [&] { return T::clbkLoadPanel2D(id, hPanel, viewW, viewH); });
    }
    bool clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, cvapi::Sketchpad* skp) override {
        return guard(*this, "clbkDrawHUD", false, [&] { return T::clbkDrawHUD(mode, hps, skp); });
    }
    void clbkRenderHUD(int mode, const HUDPAINTSPEC* hps, SURFHANDLE hDefaultTex) override {
        guard(*this, "clbkRenderHUD", [&] { T::clbkRenderHUD(mode, hps, hDefaultTex); });
    }
};

// The guarded form of a module's vessel class T: what cvcInit makes.
template <class T> class Guarded final
    : public std::conditional<std::is_base_of<VESSEL3, T>::value, GuardedCallbacks3<T>,
                              GuardedCallbacks2<T>>::type {
public:
    using Base = typename std::conditional<std::is_base_of<VESSEL3, T>::value, GuardedCallbacks3<T>,
                                           GuardedCallbacks2<T>>::type;
    using Base::Base;
};

} // namespace frame
