// Mesh group lists of the vehicle's configuration and the geometry the
// vehicle derives from the groups of its mesh.
#pragma once

#include <vector>

#include "corvane.h"

namespace roverkin {

// Splits a group-list value at every single space character; each piece,
// also an empty one, is one entry, read as a decimal integer the way atoi
// does (leading white space, optional sign, digits up to the first other
// character; no digits give 0; values beyond the int range saturate). An
// empty value gives an empty list. Negative numbers wrap to UINT.
std::vector<UINT> parseGroupList(const char* text);

// Per-vertex mean position (m) of every vertex of the listed groups. When
// the groups have no vertices at all (empty list, no mesh, indices past the
// mesh's last group, groups without vertices) the result is the origin.
VECTOR3 groupCentroid(MESHHANDLE mesh, const UINT* groups, UINT count);

// Largest minus smallest vertex y (m) over the listed groups; 0 when they
// have no vertices.
double groupVerticalExtent(MESHHANDLE mesh, const UINT* groups, UINT count);

// Smallest vertex y (m) over every group of the mesh; 0 for a null mesh or
// a mesh without vertices.
double meshLowestPoint(MESHHANDLE mesh);

} // namespace roverkin
