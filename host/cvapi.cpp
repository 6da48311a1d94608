// The host's free functions.
#include "corvane/cvapi.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

#include "corvane/module.h"
#include "corvane/vessel.h"
#include "host/error.h"
#include "host/reading.h"
#include "host/recording.h"
#include "host/text.h"

using host::JsonArgs;
using host::Simulation;
using host::Vessel;

namespace host {
// InitLib credits its call to whatever module this points at; when it is null, the call is only
// recorded.
extern Module* loadingModule;
}

namespace {

// Precondition: a simulation is running; callers that may run without one test
// Simulation::current() first.
Simulation& sim() {
    return *Simulation::current();
}

// Gives null for a handle that is not a vessel, and the recorder receives that null as the name.
const char* nameOf(OBJHANDLE h) {
    Vessel* v = host::vesselOf(h);
    return v ? v->name.c_str() : nullptr;
}

// A configuration FILEHANDLE is taken as a host::ConfigReading pointer; the cast does not check
// what kind of handle it is.
host::ConfigReading* configOf(FILEHANDLE f) {
    return static_cast<host::ConfigReading*>(f);
}

// Reports a malformed configuration value once the callback returns.
void configError(const std::string& error) {
    // An empty text means the read succeeded or the key was absent, and neither case is reported.
    if (!error.empty())
        sim().raise(error);
}

} // namespace

// --- Module ------------------------------------------------------------------

void InitLib(HINSTANCE hModule) {
    // The calls are counted so that repeated InitLib calls from one module show up; the last
    // hModule passed is the one kept.
    if (host::Module* m = host::loadingModule) {
        m->registered = hModule;
        ++m->initLibCalls;
    }
    CV_RECORD(nullptr, "InitLib",
              JsonArgs().str(host::loadingModule ? host::loadingModule->name.c_str() : nullptr));
}

int Date2Int(const char* date) {
    CV_RECORD(nullptr, "Date2Int", JsonArgs().str(date));
    // Example: "Mar 05 2021" splits into Mar, 05 and 2021, giving day 5, year 2021 and m = 2, so
    // the result is 2021*10000 + 3*100 + 5 = 20210305.
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!date)
        return 0;
    std::vector<std::string> w = host::words(date);
    int day = 0, year = 0;
    // The year must be exactly four characters, so "21" gives 0; month names must match exactly,
    // letter case included.
    if (w.size() != 3 || !host::parseInt(w[1], day) || !host::parseInt(w[2], year) || w[2].size() != 4)
        return 0;
    for (int m = 0; m < 12; ++m)
        if (w[0] == months[m]) {
            // The day is checked against its month's entry, so "Apr 31 2021" gives 0; February's
            // entry is 29 for every year.
            static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            if (day < 1 || day > days[m] || year < 1)
                return 0;
            return year * 10000 + (m + 1) * 100 + day;
        }
    return 0;
}

// --- Log -----------------------------------------------------------------------

void cvapiWriteLog(const char* line) {
    CV_RECORD(nullptr, "cvapiWriteLog", JsonArgs().str(line));
    if (Simulation::current())
        sim().writeLog(line ? line : "");
}

void cvapiWriteLogV(const char* format, ...) {
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures the text and uses a copy of the list, because a va_list that
    // has been consumed cannot be handed to the second call.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        // One extra byte holds the terminator that vsnprintf writes, and the second resize drops
        // it; when n is 0 or negative, the empty text is still recorded and logged.
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<size_t>(n));
    }
    va_end(args);
    CV_RECORD(nullptr, "cvapiWriteLogV", JsonArgs().str(text.c_str()));
    if (Simulation::current())
        sim().writeLog(text);
}

// --- Configuration ---------------------------------------------------------------

namespace {

// One typed configuration read: the value when present and well formed; a
// malformed value is reported once the module's callback returns.
template <class T> bool readItem(FILEHANDLE f, const char* item, T& val, const char* op,
                                 bool (host::ConfigFile::*read)(const std::string&, T&, std::string*) const) {
    host::ConfigReading* c = configOf(f);
    // A null handle or item counts as absent and is not recorded.
    if (!c || !item)
        return false;
    std::string error;
    // The chosen ConfigFile reader is called through the member pointer, so each typed
    // cvapiReadItem_ function shares this one path.
    bool ok = (c->file->*read)(item, val, &error);
    configError(error);
    CV_RECORD(c->vessel, op, JsonArgs().str(item).boolean(ok));
    return ok;
}

} // namespace

bool cvapiReadItem_float(FILEHANDLE f, const char* item, double& val) {
    return readItem(f, item, val, "cvapiReadItem_float", &host::ConfigFile::number);
}

bool cvapiReadItem_int(FILEHANDLE f, const char* item, int& val) {
    return readItem(f, item, val, "cvapiReadItem_int", &host::ConfigFile::integer);
}

bool cvapiReadItem_bool(FILEHANDLE f, const char* item, bool& val) {
    return readItem(f, item, val, "cvapiReadItem_bool", &host::ConfigFile::boolean);
}

bool cvapiReadItem_vec(FILEHANDLE f, const char* item, VECTOR3& val) {
    return readItem(f, item, val, "cvapiReadItem_vec", &host::ConfigFile::vector);
}

bool cvapiReadItem_string(FILEHANDLE f, const char* item, char* string, size_t size) {
    host::ConfigReading* c = configOf(f);
    // A size of 0 leaves no room even for the terminator, so the call is refused.
    if (!c || !item || !string || size == 0)
        return false;
    const std::string* value = c->file->raw(item);
    CV_RECORD(c->vessel, "cvapiReadItem_string", JsonArgs().str(item).boolean(value != nullptr));
    if (!value)
        return false;
    // A longer value is cut to size - 1 characters and the call still returns true; a 10-byte
    // buffer, for example, gets 9 characters and a NUL.
    size_t n = std::min(value->size(), size - 1);
    std::memcpy(string, value->data(), n);
    string[n] = '\0';
    return true;
}

bool cvapiReadItem_string(FILEHANDLE f, const char* item, char* string) {
    // This form assumes the caller's buffer holds 512 bytes, so values are cut to 511 characters.
    return cvapiReadItem_string(f, item, string, 512);
}

// --- Meshes ----------------------------------------------------------------------

MESHHANDLE cvapiLoadMeshGlobal(const char* fname) {
    CV_RECORD(nullptr, "cvapiLoadMeshGlobal", JsonArgs().str(fname));
    if (!fname || !fname[0] || !Simulation::current())
        return nullptr;
    // Backslashes become slashes, so "Ship\Hull" and "Ship/Hull" share one cache entry.
    std::string name = fname;
    for (char& ch : name)
        if (ch == '\\')
            ch = '/';
    // The cache is searched before the path check; a failed load is never cached, so each later
    // request tries the file again.
    for (const auto& m : sim().meshCache)
        if (m->name == name)
            return m.get();
    // Names holding ".." or starting with '/' are refused, so the file looked for stays under
    // meshDirectory.
    if (name.find("..") != std::string::npos || name[0] == '/') {
        sim().warn("mesh '" + name + "' is outside the Meshes folder; not loaded");
        return nullptr;
    }
    // For example, "Ship/Hull" is looked for as meshDirectory()/Ship/Hull.obj.
    std::string path = sim().meshDirectory() + "/" + name + ".obj";
    try {
        // The cache owns each mesh through unique_ptr, so a handle given out keeps pointing at the
        // same Mesh while the vector grows.
        sim().meshCache.push_back(std::make_unique<host::Mesh>(host::Mesh::load(path, name)));
    } catch (const host::Error& e) {
        sim().warn(std::string(e.what()) + " (mesh '" + name + "' not loaded)");
        return nullptr;
    }
    return sim().meshCache.back().get();
}

DWORD cvapiMeshGroupCount(MESHHANDLE hMesh) {
    return hMesh ? static_cast<DWORD>(static_cast<host::Mesh*>(hMesh)->groups.size()) : 0;
}

MESHGROUPEX* cvapiMeshGroupEx(MESHHANDLE hMesh, DWORD idx) {
    host::Mesh* m = static_cast<host::Mesh*>(hMesh);
    // The pointer refers into the mesh's group; an idx at or past the group count gives null.
    return m && idx < m->groups.size() ? &m->groups[idx].ex : nullptr;
}

// --- Scenario --------------------------------------------------------------------

bool cvapiReadScenario_nextline(FILEHANDLE scn, char*& line) {
    host::ScenarioReading* r = static_cast<host::ScenarioReading*>(scn);
    // Returns false once every line has been handed out, which ends the module's reading loop.
    if (!r || !r->spec || r->next >= r->spec->lines.size())
        return false;
    const std::string& text = r->spec->lines[r->next++];
    // The line is copied into the reading's own buffer, so the char* given out is meant to be read
    // before the next call on this handle refills that buffer.
    r->buffer.assign(text.begin(), text.end());
    r->buffer.push_back('\0');
    line = r->buffer.data();
    return true;
}

void cvapiWriteScenario_string(FILEHANDLE scn, const char* item, const char* string) {
    host::ScenarioWriting* w = static_cast<host::ScenarioWriting*>(scn);
    CV_RECORD(w ? w->vessel : nullptr, "cvapiWriteScenario_string", JsonArgs().str(item).str(string));
    // A null string writes the item name alone, since the value part becomes empty below.
    if (!w || !w->out || !item)
        return;
    // One item is one line: line ends inside would split it.
    std::string line = std::string("  ") + item + " " + (string ? string : "");
    // Each item is written as "  item value" on a line of its own.
    for (char& ch : line)
        if (ch == '\n' || ch == '\r')
            ch = ' ';
    *w->out += line + "\n";
}

void cvapiWriteScenario_int(FILEHANDLE scn, const char* item, int i) {
    cvapiWriteScenario_string(scn, item, std::to_string(i).c_str());
}

void cvapiWriteScenario_float(FILEHANDLE scn, const char* item, double d) {
    // Numbers are formatted with jsonNumber, the same form that recorded arguments use.
    cvapiWriteScenario_string(scn, item, host::jsonNumber(d).c_str());
}

// --- Time ------------------------------------------------------------------------

double cvapiGetSimStep() {
    CV_RECORD(nullptr, "cvapiGetSimStep", JsonArgs());
    return Simulation::current() ? sim().step() : 0.0;
}

double cvapiGetSimTime() {
    return Simulation::current() ? sim().time() : 0.0;
}

// --- Bodies and vessels ----------------------------------------------------------

static host::Body* bodyOf(OBJHANDLE h) {
    // Only the world's single body counts as a body; any other handle, a vessel included, gives
    // null.
    return Simulation::current() && h == &sim().world.body ? &sim().world.body : nullptr;
}

double cvapiGetSize(OBJHANDLE hObj) {
    CV_RECORD(nullptr, "cvapiGetSize", JsonArgs());
    if (host::Body* b = bodyOf(hObj))
        return b->radius;
    Vessel* v = host::vesselOf(hObj);
    return v ? v->size : 0.0;
}

double cvapiGetMass(OBJHANDLE hObj) {
    CV_RECORD(nullptr, "cvapiGetMass", JsonArgs());
    if (host::Body* b = bodyOf(hObj))
        return b->mass;
    Vessel* v = host::vesselOf(hObj);
    // For a vessel the mass is its empty mass; a handle that is neither body nor vessel gives 0.
    return v ? v->emptyMass : 0.0;
}

double cvapiSurfaceElevation(OBJHANDLE hBody, double lng, double lat) {
    CV_RECORD(nullptr, "cvapiSurfaceElevation", JsonArgs().num(lng).num(lat));
    host::Body* b = bodyOf(hBody);
    return b ? b->elevation(lng, lat) : 0.0;
}

DWORD cvapiGetVesselCount() {
    CV_RECORD(nullptr, "cvapiGetVesselCount", JsonArgs());
    return Simulation::current() ? static_cast<DWORD>(sim().vesselCount()) : 0;
}

OBJHANDLE cvapiGetVesselByIndex(DWORD index) {
    CV_RECORD(nullptr, "cvapiGetVesselByIndex", JsonArgs().num(static_cast<long long>(index)));
    return Simulation::current() ? sim().byIndex(index) : nullptr;
}

OBJHANDLE cvapiGetVesselByName(const char* name) {
    CV_RECORD(nullptr, "cvapiGetVesselByName", JsonArgs().str(name));
    return Simulation::current() && name ? sim().find(name) : nullptr;
}

VESSEL* cvapiGetVesselInterface(OBJHANDLE hVessel) {
    Vessel* v = host::vesselOf(hVessel);
    return v ? v->object : nullptr;
}

bool cvapiIsVessel(OBJHANDLE hVessel) {
    return host::vesselOf(hVessel) != nullptr;
}

OBJHANDLE cvapiGetFocusObject() {
    return Simulation::current() ? sim().focus() : nullptr;
}

void cvapiGetRelativePos(OBJHANDLE hFrom, OBJHANDLE hTo, VECTOR3& pos) {
    CV_RECORD(nullptr, "cvapiGetRelativePos", JsonArgs().str(nameOf(hFrom)).str(nameOf(hTo)));
    Vessel* from = host::vesselOf(hFrom);
    Vessel* to = host::vesselOf(hTo);
    // The zero vector stays the answer when either handle is not a vessel, bodies included.
    pos = VECTOR3{0, 0, 0};
    if (!from || !to)
        return;
    const host::Body& body = sim().world.body;
    // The difference is taken between body-frame positions and is then turned by the body's
    // rotation at the current simulation time.
    VECTOR3 d = host::sub(body.bodyPosition(*to), body.bodyPosition(*from));
    pos = host::apply(body.rotation(sim().time()), d);
}

bool cvapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hNewFocus) {
    CV_RECORD(nullptr, "cvapiDeleteVessel", JsonArgs().str(nameOf(hVessel)).str(nameOf(hNewFocus)));
    Vessel* v = host::vesselOf(hVessel);
    if (!v)
        return false;
    // Deletion is only flagged here; nothing is removed during this call.
    v->deletePending = true;
    // Focus moves only when the deleted vessel holds it and hNewFocus is a vessel; otherwise focus
    // stays as it was.
    if (sim().focus() == v)
        if (Vessel* f = host::vesselOf(hNewFocus))
            sim().setFocus(f);
    return true;
}

void cvapiGetFocusEngineStatus(ENGINESTATUS* es) {
    CV_RECORD(nullptr, "cvapiGetFocusEngineStatus", JsonArgs());
    if (!es)
        return;
    // With no simulation or no focus vessel, the record is filled with zeros.
    Vessel* f = Simulation::current() ? sim().focus() : nullptr;
    *es = f ? f->engines : ENGINESTATUS{0, 0, 0};
}

int cvapiGetFocusAltitude(double* alt) {
    CV_RECORD(nullptr, "cvapiGetFocusAltitude", JsonArgs());
    Vessel* f = Simulation::current() ? sim().focus() : nullptr;
    // Returns -1 when there is no focus vessel or alt is null, and 0 otherwise; the height comes
    // from the focus vessel's status record.
    if (!f || !alt)
        return -1;
    *alt = f->status.surf_hgt;
    return 0;
}

// --- Camera ------------------------------------------------------------------------

namespace {
// The camera of the running simulation; a stand-in when none runs.
host::CameraState& camera() {
    // Settings made while no simulation runs go into this static object and are kept for later
    // calls made without one.
    static host::CameraState none;
    return Simulation::current() ? sim().camera : none;
}
} // namespace

bool cvapiCameraInternal() {
    return camera().internal;
}

void cvapiCameraAttach(OBJHANDLE hVessel, int mode) {
    CV_RECORD(nullptr, "cvapiCameraAttach", JsonArgs().str(nameOf(hVessel)).num(static_cast<long long>(mode)));
    if (!host::vesselOf(hVessel))
        return;
    camera().vessel = hVessel;
    // Modes other than 0 and 1 still attach the camera to the vessel but keep the current internal
    // or external choice.
    if (mode == 0 || mode == 1)
        camera().internal = mode == 0;
}

void cvapiCameraSetAperture(double aperture) {
    CV_RECORD(nullptr, "cvapiCameraSetAperture", JsonArgs().num(aperture));
    // A non-finite or non-positive aperture is ignored and the old one is kept.
    if (std::isfinite(aperture) && aperture > 0)
        camera().aperture = aperture;
}

double cvapiCameraAperture() {
    return camera().aperture;
}

void cvapiCameraSetCockpitDir(double polar, double tilt, bool transition) {
    CV_RECORD(nullptr, "cvapiCameraSetCockpitDir", JsonArgs().num(polar).num(tilt).boolean(transition));
    if (std::isfinite(polar) && std::isfinite(tilt)) {
        camera().polar = polar;
        camera().tilt = tilt;
    }
}

// --- Text ----------------------------------------------------------------------------

char* cvapiDebugString() {
    // With no simulation, every caller gets this same static 256-byte buffer.
    static char none[256];
    return Simulation::current() ? sim().debugBuffer : none;
}

void cvapiOpenInputBox(const char* title, InputBoxClbk Clbk, const char* buf, int vislen, void* usrdata) {
    CV_RECORD(nullptr, "cvapiOpenInputBox", JsonArgs().str(title).str(buf).num(static_cast<long long>(vislen)));
    if (!Simulation::current())
        return;
    // The box stays open until text is typed into it (a key script's
    // "type" action); a box opened while another is open replaces it.
    host::InputBox& box = sim().inputBox;
    box.open = true;
    box.title = title ? title : "";
    box.callback = Clbk;
    box.usrdata = usrdata;
    // The box belongs to whichever vessel the simulation marks as acting when the box is opened.
    box.owner = sim().acting;
}

// --- Drawing -------------------------------------------------------------------------

void cvapiGetViewportSize(DWORD* width, DWORD* height, DWORD* bpp) {
    CV_RECORD(nullptr, "cvapiGetViewportSize", JsonArgs());
    if (width)
        *width = Simulation::current() ? sim().settings().viewportWidth : 0;
    if (height)
        *height = Simulation::current() ? sim().settings().viewportHeight : 0;
    // Always reports 32 bits per pixel, even when no simulation runs.
    if (bpp)
        *bpp = 32;
}

cvapi::Pen* cvapiCreatePen(int style, int width, DWORD col) {
    CV_RECORD(
        nullptr, "cvapiCreatePen",
        JsonArgs().num(static_cast<long long>(style)).num(static_cast<long long>(width)).num((long long)col));
    if (!Simulation::current())
        return nullptr;
    auto pen = std::make_unique<cvapi::Pen>();
    // The comma operator sets all three fields in a single statement.
    pen->style = style, pen->width = width, pen->colour = col;
    // The simulation's list owns the pen; the raw pointer returned stays valid until
    // cvapiReleasePen erases it.
    sim().pens.push_back(std::move(pen));
    return sim().pens.back().get();
}

void cvapiReleasePen(cvapi::Pen* pen) {
    CV_RECORD(nullptr, "cvapiReleasePen", JsonArgs());
    if (!Simulation::current() || !pen)
        return;
    auto& pens = sim().pens;
    // A pointer that is not in the list is ignored; erasing one destroys the pen it points to.
    for (auto it = pens.begin(); it != pens.end(); ++it)
        if (it->get() == pen) {
            pens.erase(it);
            return;
        }
}

cvapi::Brush* cvapiCreateBrush(DWORD col) {
    CV_RECORD(nullptr, "cvapiCreateBrush", JsonArgs().num(static_cast<long long>(col)));
    if (!Simulation::current())
        return nullptr;
    auto brush = std::make_unique<cvapi::Brush>();
    brush->colour = col;
    sim().brushes.push_back(std::move(brush));
    // The brush list owns the brush, just as the pen list owns pens.
    return sim().brushes.back().get();
}

void cvapiReleaseBrush(cvapi::Brush* brush) {
    CV_RECORD(nullptr, "cvapiReleaseBrush", JsonArgs());
    if (!Simulation::current() || !brush)
        return;
    auto& brushes = sim().brushes;
    // An unknown brush pointer is ignored; a matching one is destroyed.
    for (auto it = brushes.begin(); it != brushes.end(); ++it)
        if (it->get() == brush) {
            brushes.erase(it);
            return;
        }
}

SURFHANDLE cvapiRegisterExhaustTexture(const char* name) {
    CV_RECORD(nullptr, "cvapiRegisterExhaustTexture", JsonArgs().str(name));
    // Textures are names to the stand-in host; the handle is a stable
    // pointer to the name kept for the run.
    static std::vector<std::unique_ptr<std::string>> textures;
    if (!name || !name[0])
        return nullptr;
    // The list is searched first, so registering "flame" twice returns the same pointer both
    // times.
    for (const auto& t : textures)
        if (*t == name)
            return t.get();
    textures.push_back(std::make_unique<std::string>(name));
    return textures.back().get();
}

// --- The physical keyboard (Linux stand-in of the system's async key state) ----------

extern "C" CVAPI short cvhostAsyncKeyState(int virtualKey) {
    // Returns 0 when no simulation runs; otherwise the simulation reports the state of virtualKey.
    return Simulation::current() ? sim().asyncKeyState(virtualKey) : 0;
}
