// The towing hook: finding a vessel to tow, hooking and unhooking it with
// Ctrl+G, keeping a towing that a scenario restored, and swinging the hook
// behind the moving vehicle.
#include <cmath>
#include <limits>

#include "roverkin.h"
#include "towing_math.h"

namespace {

// Whether a vessel hangs on a parent by any of its points.
bool hangsOnParent(const VESSEL& vessel) {
    const DWORD points = vessel.AttachmentCount(true);
    for (DWORD i = 0; i < points; ++i)
        if (vessel.GetAttachmentStatus(vessel.GetAttachmentHandle(true, i)))
            return true;
    return false;
}

} // namespace

OBJHANDLE Roverkin::FindTowTarget(ATTACHMENTHANDLE& attachment, double& distance) {
    const OBJHANDLE self = GetHandle();
    OBJHANDLE nearest = nullptr;
    ATTACHMENTHANDLE nearestPoint = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity(); // m
    double nearestLength = 0.0;                                       // m
    // The count is asked again after each vessel.
    for (DWORD i = 0; i < cvapiGetVesselCount(); ++i) {
        const OBJHANDLE candidate = cvapiGetVesselByIndex(i);
        // Hooking itself, or a vessel already hanging on something else
        // (another vehicle's hook, a carrier), is never what Ctrl+G means.
        if (!candidate || candidate == self)
            continue;
        const VESSEL* vessel = cvapiGetVesselInterface(candidate);
        if (!vessel || hangsOnParent(*vessel))
            continue;
        const DWORD points = vessel->AttachmentCount(true);
        for (DWORD p = 0; p < points; ++p) {
            const ATTACHMENTHANDLE point = vessel->GetAttachmentHandle(true, p);
            const char* id = vessel->GetAttachmentId(point);
            if (!roverkin::isTowPointId(id))
                continue;
            VECTOR3 offset{};
            cvapiGetRelativePos(self, candidate, offset);
            const double d = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z); // m
            // The first of equally near points wins; a distance the host
            // cannot give (NaN) never does.
            if (d < nearestDistance) {
                nearest = candidate;
                nearestPoint = point;
                nearestDistance = d;
                nearestLength = roverkin::towLengthFromId(id);
            }
        }
    }
    if (!nearest)
        return nullptr;
    towLength = nearestLength;
    distance = nearestDistance;
    if (!cvapiIsVessel(nearest))
        return nullptr;
    attachment = nearestPoint;
    return nearest;
}

void Roverkin::HookNearestTowTarget() {
    ATTACHMENTHANDLE point = nullptr;
    double distance = 100.0; // m, out of reach unless a vessel is found
    const OBJHANDLE target = FindTowTarget(point, distance);
    if (target && distance < roverkin::kTowReach)
        AttachChild(target, towAttachment, point);
}

void Roverkin::ToggleTow() {
    if (!towAttachment)
        return;
    if (GetAttachmentStatus(towAttachment)) {
        DetachChild(towAttachment, 0.0);
        return;
    }
    HookNearestTowTarget();
}

// A scenario stores the towing (the host restores it) but not the towed
// vessel's length. The vessel that hangs on the hook stays hooked, by its
// own towing point, which gives the length: by the point it was restored
// on when that is a towing point, else by its first towing point. Only a
// vessel without any towing point is let go, and the nearest towable
// vessel within reach is hooked instead.
void Roverkin::clbkPostCreation() {
    const OBJHANDLE child = towAttachment ? GetAttachmentStatus(towAttachment) : nullptr;
    if (!child)
        return;
    const VESSEL* towed = cvapiGetVesselInterface(child);
    ATTACHMENTHANDLE restoredOn = nullptr; // its towing point on the hook, if that is one
    ATTACHMENTHANDLE firstTowPoint = nullptr;
    const DWORD points = towed ? towed->AttachmentCount(true) : 0;
    for (DWORD i = 0; i < points; ++i) {
        const ATTACHMENTHANDLE point = towed->GetAttachmentHandle(true, i);
        if (!roverkin::isTowPointId(towed->GetAttachmentId(point)))
            continue;
        if (!firstTowPoint)
            firstTowPoint = point;
        if (towed->GetAttachmentStatus(point) == GetHandle())
            restoredOn = point;
    }
    if (restoredOn) {
        towLength = roverkin::towLengthFromId(towed->GetAttachmentId(restoredOn));
        return;
    }
    DetachChild(towAttachment, 0.0);
    if (firstTowPoint && AttachChild(child, towAttachment, firstTowPoint)) {
        towLength = roverkin::towLengthFromId(towed->GetAttachmentId(firstTowPoint));
        return;
    }
    HookNearestTowTarget();
}

void Roverkin::UpdateTow(double dt, double headingChange) {
    // What hangs on the hook is asked of the host every time.
    if (!towAttachment || !GetAttachmentStatus(towAttachment))
        return;
    VECTOR3 pos{}, dir{}, rot{}; // vessel frame: m, unit, unit
    GetAttachmentParams(towAttachment, pos, dir, rot);
    const double distance = dt * speed; // m, negative in reverse
    const double angle =
        roverkin::swingHitch(roverkin::hitchAngle(dir), distance, headingChange, towLength, towMaxAngle); // rad
    SetAttachmentParams(towAttachment, pos, roverkin::hookDirection(angle), rot);
}
