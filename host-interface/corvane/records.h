// Plain records exchanged between the host and its vessel modules.
#pragma once

#include "corvane/types.h"

// A touchdown point of a vessel, with the ground's reaction at it.
struct TOUCHDOWNVTX {
    VECTOR3 pos;      // m, vessel frame
    double stiffness; // N/m
    double damping;   // N s/m
    double mu;        // lateral friction coefficient
    double mu_lng;    // longitudinal friction coefficient
};

// Extended vessel status record (version 2). The host fills it in
// VESSEL::GetStatusEx and applies it in VESSEL::DefSetStateEx; a vessel
// module may change single fields and hand the rest back as it was filled.
struct VESSELSTATUS2 {
    DWORD version;   // record version; the caller sets 2 before a query
    DWORD flag;      // reserved, 0
    OBJHANDLE rbody; // body the vessel stands on or moves about
    OBJHANDLE base;  // reserved, null
    int port;        // reserved, -1
    int status;      // 0 free above the surface, 1 landed
    VECTOR3 rpos;    // m, position relative to the body centre, body frame
    VECTOR3 rvel;    // m/s, velocity relative to the body, body frame
    VECTOR3 vrot;    // rad/s, angular velocity, vessel frame
    double surf_hgt; // m, height of the vessel origin above the ground
    VECTOR3 arot;    // rad, orientation angles relative to the body
    double surf_lng; // rad, longitude, positive east
    double surf_lat; // rad, latitude, positive north
    double surf_hdg; // rad, heading from north towards east, 0..2pi
};

// Status of the focus vessel's engines.
struct ENGINESTATUS {
    double main;  // main engine level, -1..1 (negative: retro)
    double hover; // hover engine level, 0..1
    int attmode;  // attitude thruster mode: 0 off, 1 rotation, 2 linear
};

// Particle stream description, given to VESSEL::AddExhaustStream.
struct PARTICLESTREAMSPEC {
    DWORD flags;        // reserved, 0
    double srcsize;     // m, particle size at the source
    double srcrate;     // 1/s, emission rate
    double v0;          // m/s, emission velocity
    double srcspread;   // velocity spread
    double lifetime;    // s, particle lifetime
    double growthrate;  // m/s, growth of the particle size
    double atmslowdown; // 1/s, slow-down in an atmosphere
    enum LTYPE { EMISSIVE = 0, DIFFUSE = 1 } ltype;
    enum LEVELMAP { LVL_FLAT = 0, LVL_LIN = 1, LVL_SQRT = 2, LVL_PLIN = 3, LVL_PSQRT = 4 } levelmap;
    double lmin, lmax; // level limits
    enum ATMSMAP { ATM_FLAT = 0, ATM_PLIN = 1, ATM_PLOG = 2 } atmsmap;
    double amin, amax; // atmosphere limits
    SURFHANDLE tex;    // particle texture, null for the host's default
};

// What the host knows of its head-up display when it asks a vessel to draw.
struct HUDPAINTSPEC {
    int W, H;       // pixels, size of the display surface
    int CX, CY;     // pixels, centre of the display
    double Scale;   // pixels per degree of view
    int Markersize; // pixels, size of the host's own markers
};

// A mesh vertex: position, normal and texture coordinates.
struct NTVERTEX {
    float x, y, z;    // m, mesh frame
    float nx, ny, nz; // unit normal
    float tu, tv;     // texture coordinates
};

// One group of a loaded mesh. Owned by the mesh.
struct MESHGROUPEX {
    NTVERTEX* Vtx; // vertex array
    WORD* Idx;     // triangle index list
    DWORD nVtx;    // number of vertices
    DWORD nIdx;    // number of indices
    DWORD MtrlIdx; // material index, 0
    DWORD TexIdx;  // texture index, 0
};

// Thruster group types, as given to VESSEL::CreateThrusterGroup.
enum THGROUP_TYPE {
    THGROUP_MAIN = 0,
    THGROUP_RETRO = 1,
    THGROUP_HOVER = 2,
    THGROUP_USER = 0x40,
};
