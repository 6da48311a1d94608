/*
 * Reads the mesh group lists of a configuration and derives geometry from the vertices of those
 * groups. parseGroupList cuts the text at spaces and reads each piece with pieceValue. The three
 * geometry functions share forEachVertex, which asks the host for each listed group and hands
 * every vertex to a lambda while counting them. A group the host gives as null, or without a
 * vertex array, is skipped, so a result falls back to 0 or the origin when nothing is visited.
 */
#include "group_list.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace roverkin {

namespace {

// One piece of a group list, read like atoi but without its undefined
// behaviour on overflow: values beyond the int range saturate.
UINT pieceValue(const char* begin, const char* end) {
    const char* p = begin;
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    // For a negative piece the limit is one more than INT_MAX, so that -limit is exactly INT_MIN:
    // "-99999999999" gives INT_MIN and "99999999999" gives INT_MAX.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        // Clamping after every digit keeps value at most limit * 10 + 9, far inside long long,
        // however many digits follow.
        value = value * 10 + (*p - '0');
        if (value > limit)
            value = limit;
    }
    // A negative int converted to UINT wraps: "-1" gives the largest UINT.
    return static_cast<UINT>(static_cast<int>(negative ? -value : value));
}

// Calls visit(vertex) for every vertex of the listed groups; returns the
// number of vertices visited.
template <class Visit> size_t forEachVertex(MESHHANDLE mesh, const UINT* groups, UINT count, Visit visit) {
    size_t visited = 0;
    if (!mesh || !groups)
        return 0;
    for (UINT i = 0; i < count; ++i) {
        const MESHGROUPEX* group = cvapiMeshGroupEx(mesh, groups[i]);
        if (!group || !group->Vtx)
            continue;
        for (DWORD v = 0; v < group->nVtx; ++v)
            visit(group->Vtx[v]);
        // The count is what the callers divide by, so it must match the number of visit calls made
        // for this group.
        visited += group->nVtx;
    }
    return visited;
}

} // namespace

std::vector<UINT> parseGroupList(const char* text) {
    std::vector<UINT> entries;
    if (!text || !*text)
        return entries;
    const char* pieceStart = text;
    for (;;) {
        // Only a single space separates pieces, so "1  2 " gives {1, 0, 2, 0}: the empty pieces
        // read as 0.
        const char* space = std::strchr(pieceStart, ' ');
        const char* pieceEnd = space ? space : pieceStart + std::strlen(pieceStart);
        entries.push_back(pieceValue(pieceStart, pieceEnd));
        if (!space)
            break;
        pieceStart = space + 1;
    }
    return entries;
}

VECTOR3 groupCentroid(MESHHANDLE mesh, const UINT* groups, UINT count) {
    double sumX = 0.0, sumY = 0.0, sumZ = 0.0; // m
    const size_t n = forEachVertex(mesh, groups, count, [&](const NTVERTEX& v) {
        sumX += v.x;
        sumY += v.y;
        sumZ += v.z;
    });
    // Avoids a division by zero when no vertex was visited.
    if (n == 0)
        return VECTOR3{0.0, 0.0, 0.0};
    // Example: two vertices at y = 0 and y = 2 give a centroid y of 1.
    return VECTOR3{sumX / static_cast<double>(n), sumY / static_cast<double>(n), sumZ / static_cast<double>(n)};
}

double groupVerticalExtent(MESHHANDLE mesh, const UINT* groups, UINT count) {
    double lowest = 0.0, highest = 0.0; // m
    bool any = false;
    forEachVertex(mesh, groups, count, [&](const NTVERTEX& v) {
        // The first vertex seeds both bounds, so groups lying wholly above y = 0 give their own
        // extent and not one stretched down to 0.
        if (!any || v.y < lowest)
            lowest = v.y;
        if (!any || v.y > highest)
            highest = v.y;
        any = true;
    });
    return any ? highest - lowest : 0.0;
}

double meshLowestPoint(MESHHANDLE mesh) {
    const DWORD groupCount = cvapiMeshGroupCount(mesh);
    double lowest = 0.0; // m
    bool any = false;
    for (DWORD g = 0; g < groupCount; ++g) {
        // Each group index is copied into a UINT so forEachVertex can take it as a one-entry list.
        const UINT index = g;
        forEachVertex(mesh, &index, 1, [&](const NTVERTEX& v) {
            if (!any || v.y < lowest)
                lowest = v.y;
            any = true;
        });
    }
    return lowest;
}

} // namespace roverkin
