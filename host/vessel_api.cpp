// The host's operations on a vessel (class VESSEL) and the default
// behaviour of the callback table (VESSEL2, VESSEL3).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "corvane/cvapi.h"
#include "corvane/vessel.h"
#include "host/reading.h"
#include "host/recording.h"
#include "host/surface_state.h"
#include "host/text.h"

using host::JsonArgs;
using host::Simulation;
using host::Vessel;

namespace {

// Every VESSEL method reaches its host state by casting the opaque handle it was built with back
// to host::Vessel.
Vessel* self(OBJHANDLE h) {
    return static_cast<Vessel*>(h);
}

double degrees(double rad) {
    return rad * 180.0 / M_PI;
}
// Example: 180 degrees gives M_PI and 90 gives M_PI/2; degrees() above is the inverse.
double radians(double deg) {
    return deg * M_PI / 180.0;
}
// An angle of a scenario beyond +-limit degrees, brought within it by whole
// turns: any finite angle then stays finite in degrees and radians alike
// (1e308 degrees would not come back from radians). Angles within the limit
// are kept exactly as given.
double wrapDegrees(double deg, double limit) {
    if (std::fabs(deg) <= limit)
        return deg;
    // fmod keeps the sign of its first argument, so the result lies in (-360, 360). With limit
    // 180, -190 stays -190 and becomes 170, and 540 becomes 180, which is kept. With limit 360,
    // neither branch below can fire.
    deg = std::fmod(deg, 360.0);
    if (deg > limit)
        deg -= 360.0;
    else if (deg < -limit)
        deg += 360.0;
    return deg;
}

// A handle is accepted only if it is one of this vessel's own attachment points. A null vessel, a
// null handle or another vessel's point gives null, and every caller then does nothing or reports
// failure.
host::Attachment* attachmentOf(const Vessel* v, ATTACHMENTHANDLE h) {
    if (!v || !h)
        return nullptr;
    for (const auto& a : v->attachments)
        if (a.get() == h)
            return a.get();
    return nullptr;
}

} // namespace

// The version tells the class level apart: 0 for VESSEL, 1 for VESSEL2 and 2 for VESSEL3.
// SendBufferedKey relies on it before casting to VESSEL2.
VESSEL::VESSEL(OBJHANDLE hVessel, int fmodel) : hObj(hVessel), flightmodel(fmodel), version(0) {}
VESSEL2::VESSEL2(OBJHANDLE hVessel, int fmodel) : VESSEL(hVessel, fmodel) {
    version = 1;
}
VESSEL3::VESSEL3(OBJHANDLE hVessel, int fmodel) : VESSEL2(hVessel, fmodel) {
    version = 2;
}

// --- Identity ----------------------------------------------------------------

char* VESSEL::GetName() const {
    // Returns a pointer into the vessel's stored name. It follows that string, so it stays good
    // only while the name is not changed.
    return const_cast<char*>(self(hObj)->name.c_str());
}
char* VESSEL::GetClassName() const {
    return const_cast<char*>(self(hObj)->className.c_str());
}
OBJHANDLE VESSEL::GetHandle() const {
    return hObj;
}

// --- Set-up ------------------------------------------------------------------

void VESSEL::SetEmptyMass(double m) const {
    // Each setter records the call with its arguments through CV_RECORD before it changes the
    // vessel.
    CV_RECORD(self(hObj), "SetEmptyMass", JsonArgs().num(m));
    self(hObj)->emptyMass = m;
}
double VESSEL::GetEmptyMass() const {
    return self(hObj)->emptyMass;
}

void VESSEL::SetSize(double size) const {
    CV_RECORD(self(hObj), "SetSize", JsonArgs().num(size));
    self(hObj)->size = size;
}
double VESSEL::GetSize() const {
    return self(hObj)->size;
}

void VESSEL::SetClipRadius(double r) const {
    CV_RECORD(self(hObj), "SetClipRadius", JsonArgs().num(r));
    self(hObj)->clipRadius = r;
}

// Returns the index of the new slot: the first mesh gives 0, the second 1. A null mesh still takes
// a slot with an empty name, so later indices keep counting.
UINT VESSEL::AddMesh(MESHHANDLE hMesh, const VECTOR3* ofs) const {
    Vessel* v = self(hObj);
    const host::Mesh* mesh = static_cast<const host::Mesh*>(hMesh);
    CV_RECORD(v, "AddMesh", JsonArgs().str(mesh ? mesh->name.c_str() : nullptr).vec(ofs ? *ofs : VECTOR3{}));
    host::MeshSlot slot;
    slot.name = mesh ? mesh->name : "";
    slot.mesh = mesh;
    slot.offset = ofs ? *ofs : VECTOR3{};
    v->meshes.push_back(slot);
    return static_cast<UINT>(v->meshes.size() - 1);
}

UINT VESSEL::AddMesh(const char* meshname, const VECTOR3* ofs) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "AddMesh", JsonArgs().str(meshname).vec(ofs ? *ofs : VECTOR3{}));
    host::MeshSlot slot;
    slot.name = meshname ? meshname : "";
    // The mesh is looked up by name through cvapiLoadMeshGlobal. A null name leaves the slot with
    // an empty name and no mesh.
    slot.mesh = static_cast<const host::Mesh*>(meshname ? cvapiLoadMeshGlobal(meshname) : nullptr);
    slot.offset = ofs ? *ofs : VECTOR3{};
    v->meshes.push_back(slot);
    return static_cast<UINT>(v->meshes.size() - 1);
}

void VESSEL::SetMeshVisibilityMode(UINT meshidx, WORD mode) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "SetMeshVisibilityMode", JsonArgs().num(static_cast<long long>(meshidx)).num((long long)mode));
    // An index past the last slot is ignored without any error.
    if (meshidx < v->meshes.size())
        v->meshes[meshidx].visibility = mode;
}

void VESSEL::SetCameraOffset(const VECTOR3& co) const {
    CV_RECORD(self(hObj), "SetCameraOffset", JsonArgs().vec(co));
    self(hObj)->cameraOffset = co;
}

void VESSEL::SetCameraDefaultDirection(const VECTOR3& cd) const {
    CV_RECORD(self(hObj), "SetCameraDefaultDirection", JsonArgs().vec(cd));
    self(hObj)->cameraDirection = cd;
}

void VESSEL::SetCameraRotationRange(double left, double right, double up, double down) const {
    CV_RECORD(self(hObj), "SetCameraRotationRange", JsonArgs().num(left).num(right).num(up).num(down));
    // The range is stored in the order left, right, up, down at indices 0 to 3.
    double* r = self(hObj)->cameraRange;
    r[0] = left, r[1] = right, r[2] = up, r[3] = down;
}

void VESSEL::SetTouchdownPoints(const TOUCHDOWNVTX* tdvtx, DWORD ntdvtx) const {
    Vessel* v = self(hObj);
    // The per-point JSON is built only while a recording runs. Each point becomes a nested array
    // of position, stiffness, damping, mu and mu_lng.
    if (Simulation::current() && Simulation::current()->recording()) {
        JsonArgs points;
        for (DWORD i = 0; tdvtx && i < ntdvtx; ++i)
            points.raw(JsonArgs()
                           .vec(tdvtx[i].pos)
                           .num(tdvtx[i].stiffness)
                           .num(tdvtx[i].damping)
                           .num(tdvtx[i].mu)
                           .num(tdvtx[i].mu_lng)
                           .text());
        CV_RECORD(v, "SetTouchdownPoints", JsonArgs().raw(points.text()));
    }
    // Copies ntdvtx vertices. A null array gives an empty range, so the touchdown points are
    // cleared.
    v->touchdown.assign(tdvtx, tdvtx ? tdvtx + ntdvtx : tdvtx);
}

void VESSEL::SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "SetTouchdownPoints", JsonArgs().vec(pt1).vec(pt2).vec(pt3));
    // The host's default ground reaction for three-point contact.
    double k = 1e6, d = 1e5;
    // All three points get the same values: stiffness 1e6, damping 1e5, and 3.0 for both mu and
    // mu_lng.
    v->touchdown = {TOUCHDOWNVTX{pt1, k, d, 3.0, 3.0}, TOUCHDOWNVTX{pt2, k, d, 3.0, 3.0},
                    TOUCHDOWNVTX{pt3, k, d, 3.0, 3.0}};
}

// --- State -------------------------------------------------------------------

OBJHANDLE VESSEL::GetSurfaceRef() const {
    CV_RECORD(self(hObj), "GetSurfaceRef", JsonArgs());
    // Every vessel gets the address of the world's one body. A current simulation must exist.
    return &Simulation::current()->world.body;
}

void VESSEL::GetStatusEx(void* status) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "GetStatusEx", JsonArgs());
    if (!status)
        return;
    VESSELSTATUS2* s = static_cast<VESSELSTATUS2*>(status);
    // The status is filled only if the caller has set version 2. Otherwise the struct is left as
    // it was, though the call is still recorded.
    if (s->version != 2)
        return;
    *s = v->status;
}

void VESSEL::DefSetStateEx(const void* status) const {
    Vessel* v = self(hObj);
    if (!status)
        return;
    const VESSELSTATUS2* s = static_cast<const VESSELSTATUS2*>(status);
    // The call is recorded before the version check, so a record with another version is still
    // logged but has no effect.
    CV_RECORD(v, "DefSetStateEx",
              JsonArgs().num(s->surf_lng).num(s->surf_lat).num(s->surf_hdg).num(s->surf_hgt).vec(s->arot));
    if (s->version != 2)
        return;
    // The body is the world's whatever the record names.
    if (host::settleState(v->status, *s, host::Attitude::AsGiven))
        v->status.rbody = &Simulation::current()->world.body;
}

void VESSEL::GetGlobalPos(VECTOR3& pos) const {
    CV_RECORD(self(hObj), "GetGlobalPos", JsonArgs());
    Simulation* sim = Simulation::current();
    // The body computes the global position from the vessel and the current simulation time.
    pos = sim->world.body.globalPosition(*self(hObj), sim->time());
}

void VESSEL::GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const {
    Vessel* ref = host::vesselOf(hRef);
    CV_RECORD(self(hObj), "GetRelativePos", JsonArgs().str(ref ? ref->name.c_str() : nullptr));
    // The result is zeroed first, so a reference that is not a vessel gives the zero vector.
    pos = VECTOR3{0, 0, 0};
    if (!ref)
        return;
    Simulation* sim = Simulation::current();
    const host::Body& body = sim->world.body;
    // Both points turn with the body: their difference is taken in the body
    // frame, where it is exact, and turned into the global frame.
    VECTOR3 d = host::sub(body.bodyPosition(*self(hObj)), body.bodyPosition(*ref));
    pos = host::apply(body.rotation(sim->time()), d);
}

void VESSEL::Global2Local(const VECTOR3& glob, VECTOR3& loc) const {
    CV_RECORD(self(hObj), "Global2Local", JsonArgs().vec(glob));
    Simulation* sim = Simulation::current();
    const host::Body& body = sim->world.body;
    Vessel& v = *self(hObj);
    host::Mat3 toGlobal = body.globalOrientation(v, sim->time());
    VECTOR3 origin = body.globalPosition(v, sim->time());
    // For a rotation matrix the transpose is its inverse, so loc = transpose(toGlobal) * (glob -
    // origin). A point at the vessel's own global position gives (0,0,0).
    loc = host::apply(host::transpose(toGlobal), host::sub(glob, origin));
}

double VESSEL::GetAltitude() const {
    CV_RECORD(self(hObj), "GetAltitude", JsonArgs());
    // The altitude is the stored surf_hgt, returned as it is and not computed again here.
    return self(hObj)->status.surf_hgt;
}

double VESSEL::GetGroundspeed() const {
    CV_RECORD(self(hObj), "GetGroundspeed", JsonArgs());
    return self(hObj)->groundSpeed;
}

// --- Scenario ----------------------------------------------------------------

void VESSEL::SaveDefaultState(FILEHANDLE scn) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "SaveDefaultState", JsonArgs());
    host::ScenarioWriting* w = static_cast<host::ScenarioWriting*>(scn);
    // With no writer or no output string, nothing is written.
    if (!w || !w->out)
        return;
    const VESSELSTATUS2& s = v->status;
    using host::jsonNumber;
    // An angle that has not changed since it was read is written as it was
    // read: degrees to radians and back may not give the same number.
    const double* place[] = {&s.surf_lng, &s.surf_lat, &s.surf_hdg, &s.arot.x, &s.arot.y, &s.arot.z};
    std::string deg[6];
    for (int i = 0; i < 6; ++i)
        deg[i] = jsonNumber(v->asLoaded[i].radians == *place[i] ? v->asLoaded[i].degrees : degrees(*place[i]));
    *w->out += "  POS " + deg[0] + " " + deg[1] + "\n";
    *w->out += "  HEADING " + deg[2] + "\n";
    *w->out += "  ALT " + jsonNumber(s.surf_hgt) + "\n";
    *w->out += "  AROT " + deg[3] + " " + deg[4] + " " + deg[5] + "\n";
    // Where it hangs: the parent, the parent's point and its own point, by
    // their indices among points of their kind.
    std::vector<host::Attachment*> mine = v->attachmentsOf(true);
    // j counts this vessel's parent-side points (toParent true), and only the ones that have a
    // mate write a line. i is the mate's index among its owner's child-side points, as
    // ParseScenarioLineEx's ATTACHED expects.
    for (size_t j = 0; j < mine.size(); ++j)
        if (host::Attachment* hook = mine[j]->mate) {
            std::vector<host::Attachment*> theirs = hook->owner->attachmentsOf(false);
            size_t i = std::find(theirs.begin(), theirs.end(), hook) - theirs.begin();
            *w->out +=
                "  ATTACHED " + hook->owner->name + " " + std::to_string(i) + " " + std::to_string(j) + "\n";
        }
}

void VESSEL::ParseScenarioLineEx(char* line, void* status) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "ParseScenarioLineEx", JsonArgs().str(line));
    Simulation* sim = Simulation::current();
    if (!line || !status || !sim)
        return;
    VESSELSTATUS2* s = static_cast<VESSELSTATUS2*>(status);
    // The location prefix names the place in the scenario for messages. It is empty when no
    // reading is in progress.
    std::string where = sim->reading ? sim->reading->where() : "";
    std::vector<std::string> w = host::words(line);
    // A blank line splits into no words and is ignored.
    if (w.empty())
        return;
    const std::string& key = w[0];
    // There must be exactly n numbers after the key. "POS 10 20 30" fails because w.size() is 4,
    // not 3.
    auto numbers = [&](size_t n, double* out) {
        if (w.size() != n + 1)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (!host::parseDouble(w[i + 1], out[i]))
                return false;
        return true;
    };
    double x[3];
    if (key == "POS") {
        // Latitude must lie within ±90 degrees and is not wrapped. Longitude is wrapped to ±180,
        // so POS 370 45 sets longitude 10 degrees.
        if (!numbers(2, x) || std::fabs(x[1]) > 90)
            return sim->raise(where + "expected 'POS longitude latitude' in degrees, latitude within +-90");
        s->surf_lng = radians(wrapDegrees(x[0], 180.0));
        s->surf_lat = radians(x[1]);
        // Each asLoaded entry pairs the stored radians with the degrees after wrapping. POS 370 is
        // therefore saved back as 10.
        v->asLoaded[0] = {s->surf_lng, wrapDegrees(x[0], 180.0)};
        v->asLoaded[1] = {s->surf_lat, x[1]};
    } else if (key == "HEADING") {
        if (!numbers(1, x))
            return sim->raise(where + "expected 'HEADING degrees'");
        // Within 0..360 as written: adding a turn would round 0.1 to 0.10000000000002274.
        double heading = x[0] >= 0 && x[0] < 360 ? x[0] : std::fmod(std::fmod(x[0], 360.0) + 360.0, 360.0);
        s->surf_hdg = radians(heading);
        v->asLoaded[2] = {s->surf_hdg, heading};
    } else if (key == "ALT") {
        if (!numbers(1, x))
            return sim->raise(where + "expected 'ALT metres'");
        // The altitude is stored in metres with no asLoaded entry, because it is saved straight
        // from surf_hgt.
        s->surf_hgt = x[0];
    } else if (key == "ATTACHED") {
        int parentPoint = -1, ownPoint = -1;
        // Exactly a parent name and two non-negative indices are needed. The parent is named by
        // w[1] and is only resolved later.
        if (w.size() != 4 || !host::parseInt(w[2], parentPoint) || !host::parseInt(w[3], ownPoint) ||
            parentPoint < 0 || ownPoint < 0)
            return sim->raise(where + "expected 'ATTACHED parent parent-point own-point'");
        // Joined once every vessel of the scenario exists.
        sim->pendingAttachments.push_back(host::PendingAttachment{v, w[1], parentPoint, ownPoint, where});
    } else if (key == "AROT") {
        if (!numbers(3, x))
            return sim->raise(where + "expected 'AROT a b c' in degrees");
        // Each component is wrapped to ±360 degrees before conversion, so AROT 400 0 0 stores 40
        // degrees as radians.
        s->arot = VECTOR3{radians(wrapDegrees(x[0], 360.0)), radians(wrapDegrees(x[1], 360.0)),
                          radians(wrapDegrees(x[2], 360.0))};
        v->asLoaded[3] = {s->arot.x, wrapDegrees(x[0], 360.0)};
        v->asLoaded[4] = {s->arot.y, wrapDegrees(x[1], 360.0)};
        v->asLoaded[5] = {s->arot.z, wrapDegrees(x[2], 360.0)};
        // Marks on the reading that the scenario gave an attitude.
        if (sim->reading)
            sim->reading->attitudeGiven = true;
    } else {
        // An unknown key only warns, so loading goes on with the next line, whereas malformed
        // known keys raise.
        sim->warn(where + "vessel '" + host::shown(v->name) + "': unknown item '" + host::shown(key) +
                  "' ignored");
    }
}

// --- Keyboard ----------------------------------------------------------------

int VESSEL::SendBufferedKey(DWORD key, bool down, char* kstate) {
    Vessel* v = self(hObj);
    CV_RECORD(v, "SendBufferedKey", JsonArgs().num(static_cast<long long>(key)).boolean(down));
    // A plain VESSEL (version 0) has no callback table, so the key is reported as not consumed
    // without casting or calling.
    if (version < 1)
        return 0;
    // The callback gets its own 256-byte copy: its changes never reach the caller's kstate, and a
    // null kstate reads as all zeros.
    char state[256] = {};
    if (kstate)
        std::memcpy(state, kstate, sizeof state);
    int consumed = static_cast<VESSEL2*>(this)->clbkConsumeBufferedKey(key, down, state);
    // A second record logs the callback's answer next to the key.
    CV_RECORD(v, "clbkConsumeBufferedKey",
              JsonArgs().num(static_cast<long long>(key)).boolean(down).boolean(consumed != 0));
    return consumed;
}

// --- Attachments -------------------------------------------------------------

ATTACHMENTHANDLE VESSEL::CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir,
                                          const VECTOR3& rot, const char* id, bool loose) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "CreateAttachment",
              JsonArgs().boolean(toparent).vec(pos).vec(dir).vec(rot).str(id).boolean(loose));
    // The vessel owns each attachment. The returned handle is the raw pointer and refers to that
    // point while it stays in the vessel's list.
    auto a = std::make_unique<host::Attachment>();
    a->owner = v;
    a->toParent = toparent;
    a->pos = pos, a->dir = dir, a->rot = rot;
    // The id is cut to 255 characters, so a 300-character id keeps its first 255. A null id
    // becomes empty.
    a->id = id ? std::string(id).substr(0, 255) : "";
    a->loose = loose;
    v->attachments.push_back(std::move(a));
    return v->attachments.back().get();
}

DWORD VESSEL::AttachmentCount(bool toparent) const {
    CV_RECORD(self(hObj), "AttachmentCount", JsonArgs().boolean(toparent));
    // The count is filtered from the full list on each call, by the toParent side asked for.
    return static_cast<DWORD>(self(hObj)->attachmentsOf(toparent).size());
}

ATTACHMENTHANDLE VESSEL::GetAttachmentHandle(bool toparent, DWORD i) const {
    CV_RECORD(self(hObj), "GetAttachmentHandle", JsonArgs().boolean(toparent).num(static_cast<long long>(i)));
    std::vector<host::Attachment*> list = self(hObj)->attachmentsOf(toparent);
    // Indices follow the order of creation within one side. An index at or past the count gives
    // null.
    return i < list.size() ? list[i] : nullptr;
}

const char* VESSEL::GetAttachmentId(ATTACHMENTHANDLE attachment) const {
    host::Attachment* a = attachmentOf(self(hObj), attachment);
    return a ? a->id.c_str() : nullptr;
}

OBJHANDLE VESSEL::GetAttachmentStatus(ATTACHMENTHANDLE attachment) const {
    host::Attachment* a = attachmentOf(self(hObj), attachment);
    // Gives the vessel at the other end, or null if the point is free or is not this vessel's.
    return a && a->mate ? a->mate->owner : nullptr;
}

bool VESSEL::AttachChild(OBJHANDLE child, ATTACHMENTHANDLE attachment, ATTACHMENTHANDLE child_attachment) const {
    Vessel* v = self(hObj);
    Vessel* c = host::vesselOf(child);
    CV_RECORD(v, "AttachChild", JsonArgs().str(c ? c->name.c_str() : nullptr));
    host::Attachment* mine = attachmentOf(v, attachment);
    host::Attachment* theirs = attachmentOf(c, child_attachment);
    // This vessel's point must be a child-side point (toParent false) and the child's a
    // parent-side one. Both must be free, and a vessel cannot take itself as child.
    if (!mine || !theirs || mine->toParent || !theirs->toParent || mine->mate || theirs->mate || c == v)
        return false;
    // A vessel may not become its own ancestor.
    for (Vessel* p = v; p;) {
        // Finds p's parent as the owner at the other end of p's mated parent-side point. The walk
        // stops at a vessel with none and refuses if the chain reaches c.
        Vessel* parent = nullptr;
        for (const auto& a : p->attachments)
            if (a->toParent && a->mate)
                parent = a->mate->owner;
        if (parent == c)
            return false;
        p = parent;
    }
    // A child hangs on one parent at a time.
    for (const auto& a : c->attachments)
        if (a->toParent && a->mate)
            return false;
    // The link is kept on both ends, so each side can find the other through mate.
    mine->mate = theirs;
    theirs->mate = mine;
    return true;
}

bool VESSEL::DetachChild(ATTACHMENTHANDLE attachment, double vel) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "DetachChild", JsonArgs().num(vel));
    host::Attachment* mine = attachmentOf(v, attachment);
    // Only a child-side point of this vessel that is joined can be detached.
    if (!mine || mine->toParent || !mine->mate)
        return false;
    // Both ends are cleared, so GetAttachmentStatus on either side gives null afterwards.
    mine->mate->mate = nullptr;
    mine->mate = nullptr;
    return true;
}

void VESSEL::GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const {
    // An unknown handle leaves pos, dir and rot as the caller passed them.
    if (host::Attachment* a = attachmentOf(self(hObj), attachment)) {
        pos = a->pos, dir = a->dir, rot = a->rot;
    }
}

void VESSEL::SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3& pos, const VECTOR3& dir,
                                 const VECTOR3& rot) const {
    CV_RECORD(self(hObj), "SetAttachmentParams", JsonArgs().vec(pos).vec(dir).vec(rot));
    if (host::Attachment* a = attachmentOf(self(hObj), attachment)) {
        a->pos = pos, a->dir = dir, a->rot = rot;
    }
}

// --- Lights ------------------------------------------------------------------

LightEmitter* VESSEL::AddSpotLight(const VECTOR3& pos, const VECTOR3& dir, double range, double att0, double att1,
                                   double att2, double umbra, double penumbra, const COLOUR4& diffuse,
                                   const COLOUR4& specular, const COLOUR4& ambient) const {
    Vessel* v = self(hObj);
    // Each colour is recorded as a nested array r, g, b, a.
    auto colour = [](const COLOUR4& c) {
        return JsonArgs().num(double(c.r)).num(double(c.g)).num(double(c.b)).num(double(c.a)).text();
    };
    CV_RECORD(v, "AddSpotLight",
              JsonArgs()
                  .vec(pos)
                  .vec(dir)
                  .num(range)
                  .num(att0)
                  .num(att1)
                  .num(att2)
                  .num(umbra)
                  .num(penumbra)
                  .raw(colour(diffuse))
                  .raw(colour(specular))
                  .raw(colour(ambient)));
    // The vessel owns the emitter, and the returned pointer is what DelLightEmitter matches
    // against.
    v->lights.push_back(std::make_unique<SpotLight>(pos, dir, range, att0, att1, att2, umbra, penumbra, diffuse,
                                                    specular, ambient));
    return v->lights.back().get();
}

DWORD VESSEL::LightEmitterCount() const {
    return static_cast<DWORD>(self(hObj)->lights.size());
}

LightEmitter* VESSEL::GetLightEmitter(DWORD i) const {
    Vessel* v = self(hObj);
    return i < v->lights.size() ? v->lights[i].get() : nullptr;
}

bool VESSEL::DelLightEmitter(LightEmitter* le) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "DelLightEmitter", JsonArgs());
    auto it = std::find_if(v->lights.begin(), v->lights.end(),
                           [&](const std::unique_ptr<SpotLight>& p) { return p.get() == le; });
    if (it == v->lights.end())
        return false;
    // Erasing destroys the emitter and moves every later emitter down one index for
    // GetLightEmitter.
    v->lights.erase(it);
    return true;
}

// --- Animations --------------------------------------------------------------

UINT VESSEL::CreateAnimation(double initial_state) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "CreateAnimation", JsonArgs().num(initial_state));
    host::Animation a;
    // Both the current and the initial state start at initial_state.
    a.initialState = a.state = initial_state;
    v->animations.push_back(a);
    return static_cast<UINT>(v->animations.size() - 1);
}

ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT anim, double state0, double state1,
                                                        MGROUP_TRANSFORM* trans,
                                                        ANIMATIONCOMPONENT_HANDLE parent) const {
    Vessel* v = self(hObj);
    // The recording is built only while one runs. A transform is logged as its kind, mesh and
    // group list, then ref, axis and angle for a rotation or the shift for a translation.
    if (Simulation::current() && Simulation::current()->recording()) {
        JsonArgs t;
        if (trans) {
            JsonArgs groups;
            for (UINT i = 0; trans->grp && i < trans->ngrp; ++i)
                groups.num(static_cast<long long>(trans->grp[i]));
            // A transform of any other kind is logged as "other" with no further fields.
            t.str(trans->type == MGROUP_TRANSFORM::ROTATE      ? "rotate"
                  : trans->type == MGROUP_TRANSFORM::TRANSLATE ? "translate"
                                                               : "other")
                .num(static_cast<long long>(trans->mesh))
                .raw(groups.text());
            if (trans->type == MGROUP_TRANSFORM::ROTATE) {
                const MGROUP_ROTATE* r = static_cast<const MGROUP_ROTATE*>(trans);
                t.vec(r->ref).vec(r->axis).num(double(r->angle));
            } else if (trans->type == MGROUP_TRANSFORM::TRANSLATE) {
                t.vec(static_cast<const MGROUP_TRANSLATE*>(trans)->shift);
            }
        }
        JsonArgs args;
        args.num(static_cast<long long>(anim)).num(state0).num(state1).raw(trans ? t.text() : "null");
        // The parent is named by its index among the vessel's components.
        long long parentIndex = -1;
        // The parent is named by its position in components. It is -1 when the parent is null or
        // not found, and the loop keeps the last match.
        for (size_t i = 0; i < v->components.size(); ++i)
            if (v->components[i].get() == parent)
                parentIndex = static_cast<long long>(i);
        args.num(parentIndex);
        Simulation::current()->record(v, "AddAnimationComponent", args.text());
    }
    // A bad animation index or a null transform gives null, after the call has been recorded.
    if (anim >= v->animations.size() || !trans)
        return nullptr;
    auto c = std::make_unique<host::AnimationComponent>();
    c->anim = anim;
    c->state0 = state0, c->state1 = state1;
    c->transform = trans;
    // A parent handle that is not one of this vessel's components leaves the new component without
    // a parent.
    for (const auto& p : v->components)
        if (p.get() == parent)
            c->parent = p.get();
    // The animation lists the component without owning it, and the vessel's components list owns
    // it. The pointer is taken before the move.
    v->animations[anim].components.push_back(c.get());
    v->components.push_back(std::move(c));
    return v->components.back().get();
}

bool VESSEL::SetAnimation(UINT anim, double state) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "SetAnimation", JsonArgs().num(static_cast<long long>(anim)).num(state));
    if (anim >= v->animations.size())
        return false;
    // The state is stored as given, without clamping.
    v->animations[anim].state = state;
    return true;
}

// --- Propellant, thrusters, exhaust -----------------------------------------

PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double maxmass, double mass, double efficiency) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "CreatePropellantResource", JsonArgs().num(maxmass).num(mass).num(efficiency));
    auto p = std::make_unique<host::Propellant>();
    p->maxMass = maxmass;
    // Example: mass -1 with maxmass 500 gives a full 500.
    p->mass = mass < 0 ? maxmass : mass; // -1: full
    p->efficiency = efficiency;
    v->propellants.push_back(std::move(p));
    return v->propellants.back().get();
}

THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxth0, PROPELLANT_HANDLE hp,
                                       double isp0, double isp_ref, double p_ref) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "CreateThruster", JsonArgs().vec(pos).vec(dir).num(maxth0).num(isp0).num(isp_ref).num(p_ref));
    auto t = std::make_unique<host::Thruster>();
    t->pos = pos, t->dir = dir;
    t->maxThrust = maxth0, t->isp = isp0, t->ispRef = isp_ref, t->pRef = p_ref;
    t->propellant = hp;
    v->thrusters.push_back(std::move(t));
    return v->thrusters.back().get();
}

// Only this vessel's thrusters match, so a handle from another vessel or a null handle gives null.
static host::Thruster* thrusterOf(const Vessel* v, THRUSTER_HANDLE th) {
    for (const auto& t : v->thrusters)
        if (t.get() == th)
            return t.get();
    return nullptr;
}

THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE* th, int nth, THGROUP_TYPE type) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "CreateThrusterGroup", JsonArgs().num(static_cast<long long>(nth)).num((long long)type));
    auto g = std::make_unique<host::ThrusterGroup>();
    g->type = type;
    // Handles that do not match are dropped. A null array or nth of 0 or less gives an empty
    // group, which is still returned.
    for (int i = 0; th && i < nth; ++i)
        if (host::Thruster* t = thrusterOf(v, th[i]))
            g->thrusters.push_back(t);
    v->thrusterGroups.push_back(std::move(g));
    return v->thrusterGroups.back().get();
}

void VESSEL::SetThrusterLevel(THRUSTER_HANDLE th, double level) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "SetThrusterLevel", JsonArgs().num(level));
    if (host::Thruster* t = thrusterOf(v, th))
        t->level = std::isfinite(level) ? std::min(1.0, std::max(0.0, level)) : 0.0;
}

double VESSEL::GetThrusterLevel(THRUSTER_HANDLE th) const {
    host::Thruster* t = thrusterOf(self(hObj), th);
    // An unknown thruster reads as level 0.
    return t ? t->level : 0.0;
}

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3& pos, const VECTOR3& dir,
                        SURFHANDLE tex) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "AddExhaust", JsonArgs().num(lscale).num(wscale).vec(pos).vec(dir));
    // An unknown thruster is stored as null. The return value is the exhaust's index in the
    // vessel's list.
    v->exhausts.push_back(host::ExhaustSprite{thrusterOf(v, th), lscale, wscale, pos, dir, tex});
    return static_cast<UINT>(v->exhausts.size() - 1);
}

PSTREAM_HANDLE VESSEL::AddExhaustStream(THRUSTER_HANDLE th, const VECTOR3& pos, PARTICLESTREAMSPEC* pss) const {
    Vessel* v = self(hObj);
    CV_RECORD(v, "AddExhaustStream", JsonArgs().vec(pos));
    auto s = std::make_unique<host::ParticleStream>();
    s->thruster = thrusterOf(v, th);
    s->pos = pos;
    // Without a spec the stream keeps its default-constructed spec.
    if (pss)
        s->spec = *pss;
    v->streams.push_back(std::move(s));
    return v->streams.back().get();
}

// --- Default callbacks ---------------------------------------------------------

void VESSEL2::clbkSetClassCaps(FILEHANDLE) {}
void VESSEL2::clbkSaveState(FILEHANDLE scn) {
    // By default, saving writes only the host's standard lines from SaveDefaultState.
    SaveDefaultState(scn);
}
void VESSEL2::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line;
    // Reads lines until cvapiReadScenario_nextline returns false, passing each to the default
    // parser.
    while (cvapiReadScenario_nextline(scn, line))
        ParseScenarioLineEx(line, status);
}
void VESSEL2::clbkSetStateEx(const void* status) {
    // By default, setting the state goes straight to DefSetStateEx.
    DefSetStateEx(status);
}
void VESSEL2::clbkPostCreation() {}
void VESSEL2::clbkFocusChanged(bool, OBJHANDLE, OBJHANDLE) {}
void VESSEL2::clbkPreStep(double, double, double) {}
void VESSEL2::clbkPostStep(double, double, double) {}
// The defaults below report "not handled": false or 0, and no action.
bool VESSEL2::clbkPlaybackEvent(double, double, const char*, const char*) {
    return false;
}
void VESSEL2::clbkVisualCreated(VISHANDLE, int) {}
void VESSEL2::clbkVisualDestroyed(VISHANDLE, int) {}
void VESSEL2::clbkDrawHUD(int, const HUDPAINTSPEC*, HDC) {}
void VESSEL2::clbkRCSMode(int) {}
void VESSEL2::clbkADCtrlMode(DWORD) {}
void VESSEL2::clbkHUDMode(int) {}
void VESSEL2::clbkMFDMode(int, int) {}
void VESSEL2::clbkNavMode(int, bool) {}
void VESSEL2::clbkDockEvent(int, OBJHANDLE) {}
void VESSEL2::clbkAnimate(double) {}
int VESSEL2::clbkConsumeDirectKey(char*) {
    return 0;
}
int VESSEL2::clbkConsumeBufferedKey(DWORD, bool, char*) {
    return 0;
}
bool VESSEL2::clbkLoadGenericCockpit() {
    // The generic cockpit is accepted by default, unlike panels and virtual cockpits.
    return true;
}
bool VESSEL2::clbkLoadPanel(int) {
    return false;
}
bool VESSEL2::clbkPanelMouseEvent(int, int, int, int) {
    return false;
}
bool VESSEL2::clbkPanelRedrawEvent(int, int, SURFHANDLE) {
    return false;
}
bool VESSEL2::clbkLoadVC(int) {
    return false;
}
bool VESSEL2::clbkVCMouseEvent(int, int, VECTOR3&) {
    return false;
}
bool VESSEL2::clbkVCRedrawEvent(int, int, SURFHANDLE) {
    return false;
}

bool VESSEL3::clbkPanelMouseEvent(int, int, int, int, void*) {
    return false;
}
bool VESSEL3::clbkPanelRedrawEvent(int, int, SURFHANDLE, void*) {
    return false;
}
int VESSEL3::clbkHostMessage(int, int, void*) {
    return 0;
}
bool VESSEL3::clbkLoadPanel2D(int, PANELHANDLE, DWORD, DWORD) {
    return false;
}
// The host's own head-up display draws nothing on the surface.
bool VESSEL3::clbkDrawHUD(int, const HUDPAINTSPEC*, cvapi::Sketchpad*) {
    return true;
}
void VESSEL3::clbkRenderHUD(int, const HUDPAINTSPEC*, SURFHANDLE) {}
void VESSEL3::clbkGetRadiationForce(const VECTOR3&, VECTOR3& F, VECTOR3& pos) {
    // By default there is no radiation force, acting at the vessel's origin.
    F = VECTOR3{0, 0, 0};
    pos = VECTOR3{0, 0, 0};
}
