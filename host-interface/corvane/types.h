// Basic types shared by the host and its vessel modules.
#pragma once

#include <cstddef>
#include <cstdint>

// Linkage of what the host library provides. Modules import it, the host
// library itself (built with CORVANE_HOST_BUILD) exports it. On Windows the
// host is corvanehost.dll: CVAPI marks its exported classes and functions
// (dllexport when building it, dllimport in a module, which links the import
// library libcorvanehost.dll.a); CVC_EXPORT marks a module's own entry points,
// plain cdecl C names. On Linux both are only the default visibility that
// the hidden-by-default build needs. See docs/windows.md.
#if defined(_WIN32)
#if defined(CORVANE_HOST_BUILD)
#define CVAPI __declspec(dllexport)
#else
#define CVAPI __declspec(dllimport)
#endif
#define CVC_EXPORT extern "C" __declspec(dllexport)
#else
#define CVAPI __attribute__((visibility("default")))
#define CVC_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#if defined(_WIN32)
typedef unsigned long DWORD; // unsigned 32-bit, as the system headers have it
#else
typedef uint32_t DWORD; // unsigned 32-bit
#endif
typedef uint16_t WORD; // unsigned 16-bit
typedef uint32_t UINT; // unsigned 32-bit

// Opaque handles. The host owns everything a handle designates.
typedef void* OBJHANDLE;                 // a vessel or a celestial body
typedef void* FILEHANDLE;                // an open configuration or scenario file
typedef void* MESHHANDLE;                // a loaded mesh
typedef void* SURFHANDLE;                // a texture or drawing surface
typedef void* ATTACHMENTHANDLE;          // an attachment point of a vessel
typedef void* PROPELLANT_HANDLE;         // a propellant resource of a vessel
typedef void* THRUSTER_HANDLE;           // a thruster of a vessel
typedef void* THGROUP_HANDLE;            // a thruster group of a vessel
typedef void* PSTREAM_HANDLE;            // a particle stream
typedef void* VISHANDLE;                 // a visual of a vessel
typedef void* PANELHANDLE;               // a 2-D instrument panel
typedef void* ANIMATIONCOMPONENT_HANDLE; // a component added to an animation
#if defined(_WIN32)
// The system's own handle types, as <windows.h> declares them (STRICT), so
// that a module or the host may include both.
typedef struct HDC__* HDC;             // a legacy device context (never given)
typedef struct HINSTANCE__* HINSTANCE; // a loaded module library
#else
typedef void* HDC;       // a legacy device context (never given)
typedef void* HINSTANCE; // a loaded module library
#endif

// Three doubles: a position in metres (vessel frame: x right, y up,
// z forward), a direction, or a point of the global frame.
struct VECTOR3 {
    double x, y, z;
};

inline VECTOR3 _V(double x, double y, double z) {
    return VECTOR3{x, y, z};
}

// A colour as four single-precision components, each 0..1.
struct COLOUR4 {
    float r, g, b, a;
};

// Key state array given with keyboard callbacks: 256 bytes indexed by
// keyboard scan code; a key is held while bit 0x80 of its byte is set.
#define KEYDOWN(kstate, key) (((kstate)[key] & 0x80) != 0)
