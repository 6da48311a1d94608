#include "host/host_vessel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "corvane/cvapi.h"
#include "host/journal.h"
#include "host/reading.h"
#include "host/simulation.h"
#include "host/text.h"

namespace host {

namespace {

Vessel* record(OBJHANDLE h) {
    return static_cast<Vessel*>(h);
}

} // namespace

void HostVessel::clbkSetClassCaps(FILEHANDLE cfg) {
    double mass = 1000, size = 1;
    char mesh[512] = {};
    cvapiReadItem_float(cfg, "Mass", mass);
    cvapiReadItem_float(cfg, "Size", size);
    SetEmptyMass(mass);
    SetSize(size);
    if (cvapiReadItem_string(cfg, "Mesh", mesh, sizeof mesh) && mesh[0])
        AddMesh(mesh);
    // Attachment_1, Attachment_2, ...: "parent|child x y z dx dy dz rx ry rz ID".
    for (int i = 1; i <= 64; ++i) {
        char key[32], value[512];
        std::snprintf(key, sizeof key, "Attachment_%d", i);
        if (!cvapiReadItem_string(cfg, key, value, sizeof value))
            break;
        std::vector<std::string> w = words(value);
        double n[9];
        bool ok = w.size() == 11 && (w[0] == "parent" || w[0] == "child");
        for (int k = 0; ok && k < 9; ++k)
            ok = parseDouble(w[1 + k], n[k]);
        if (!ok) {
            Simulation::current()->raise(static_cast<ConfigReading*>(cfg)->file->path() + ": '" + key +
                                         "' is not 'parent|child x y z dx dy dz rx ry rz ID'");
            return;
        }
        CreateAttachment(w[0] == "parent", _V(n[0], n[1], n[2]), _V(n[3], n[4], n[5]), _V(n[6], n[7], n[8]),
                         w[10].c_str());
    }
}

void LaunchVehicle::clbkSetClassCaps(FILEHANDLE cfg) {
    HostVessel::clbkSetClassCaps(cfg);
    cvapiReadItem_float(cfg, "Acceleration", acceleration);
}

void LaunchVehicle::clbkSaveState(FILEHANDLE scn) {
    SaveDefaultState(scn);
    Vessel* v = record(GetHandle());
    cvapiWriteScenario_string(scn, "ENGINE", jsonNumber(v->engines.main).c_str());
    if (lit)
        cvapiWriteScenario_string(scn, "MET", jsonNumber(cvapiGetSimTime() - litAt).c_str());
    else if (ignitionAt >= 0)
        cvapiWriteScenario_string(scn, "IGNITION", jsonNumber(ignitionAt - cvapiGetSimTime()).c_str());
    if (climbRate != 0)
        cvapiWriteScenario_string(scn, "CLIMB", jsonNumber(climbRate).c_str());
}

void LaunchVehicle::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    Vessel* v = record(GetHandle());
    char* line;
    while (cvapiReadScenario_nextline(scn, line)) {
        std::vector<std::string> w = words(line);
        double x = 0;
        bool number = w.size() == 2 && parseDouble(w[1], x);
        if (!w.empty() && w[0] == "ENGINE" && number && x >= 0 && x <= 1)
            v->engines.main = x;
        else if (!w.empty() && w[0] == "IGNITION" && number && x >= 0)
            ignitionAt = x; // seconds from the start of the run
        else if (!w.empty() && w[0] == "MET" && number && x >= 0) {
            lit = true;
            litAt = -x; // lit that long before the run starts
        } else if (!w.empty() && w[0] == "CLIMB" && number)
            climbRate = x;
        else
            ParseScenarioLineEx(line, status);
    }
}

void LaunchVehicle::clbkPreStep(double simt, double simdt, double) {
    Vessel* v = record(GetHandle());
    if (ignitionAt >= 0 && simt + 1e-9 >= ignitionAt) {
        v->engines.main = 1.0;
        ignitionAt = -1;
    }
    if (v->engines.main > 0 && !lit) {
        lit = true;
        litAt = simt;
    }
    if (v->engines.main <= 0 && climbRate == 0)
        return;
    // Straight up: the climb rate grows with the engine level and the
    // vehicle never sinks below where it stood. A rate that would run past
    // the largest number stays where it was, so it saves as a number; a
    // height that would do so is refused by DefSetStateEx, so the vehicle
    // stays at the top.
    const double rate = climbRate + acceleration * v->engines.main * simdt; // m/s
    if (std::isfinite(rate))
        climbRate = rate;
    VESSELSTATUS2 s{};
    s.version = 2;
    GetStatusEx(&s);
    s.surf_hgt += climbRate * simdt;
    DefSetStateEx(&s);
}

int LaunchVehicle::clbkHostMessage(int msgid, int prm, void* context) {
    if (msgid != 4096 || prm != 1 || !context)
        return 0;
    *static_cast<double*>(context) = lit ? cvapiGetSimTime() - litAt : 0.0;
    return 1;
}

} // namespace host
