// Animation components: how a state of an animation moves mesh groups.
// A module allocates a component, keeps it for the life of its vessel, and
// hands it to VESSEL::AddAnimationComponent; the host keeps only a pointer.
#pragma once

#include "corvane/types.h"

// Common part of every component: which groups of which mesh it moves.
// The group list is referenced, not copied.
struct MGROUP_TRANSFORM {
    enum TYPE { NULLTRANSFORM, ROTATE, TRANSLATE, SCALE };
    MGROUP_TRANSFORM(TYPE type, UINT mesh, UINT* grp, UINT ngrp) : type(type), mesh(mesh), grp(grp), ngrp(ngrp) {}
    TYPE type; // kind of transform
    UINT mesh; // mesh index within the vessel
    UINT* grp; // mesh group indices moved by the component
    UINT ngrp; // number of entries in grp
};

// Rotation of groups about an axis through a reference point. Across the
// component's state range the groups turn from 0 to `angle`.
struct MGROUP_ROTATE : MGROUP_TRANSFORM {
    MGROUP_ROTATE(UINT mesh, UINT* grp, UINT ngrp, const VECTOR3& ref, const VECTOR3& axis, float angle)
        : MGROUP_TRANSFORM(ROTATE, mesh, grp, ngrp), ref(ref), axis(axis), angle(angle) {}
    VECTOR3 ref;  // m, point on the axis, vessel frame
    VECTOR3 axis; // rotation axis, right-handed
    float angle;  // rad, rotation at the end of the range
};

// Translation of groups. Across the component's state range the groups
// move from 0 to `shift`.
struct MGROUP_TRANSLATE : MGROUP_TRANSFORM {
    MGROUP_TRANSLATE(UINT mesh, UINT* grp, UINT ngrp, const VECTOR3& shift)
        : MGROUP_TRANSFORM(TRANSLATE, mesh, grp, ngrp), shift(shift) {}
    VECTOR3 shift; // m, displacement at the end of the range
};
