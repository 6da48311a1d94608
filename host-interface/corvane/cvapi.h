// Free functions of the host. All are called from the host's simulation
// thread, one at a time, and none throws.
#pragma once

#include "corvane/records.h"
#include "corvane/sketchpad.h"
#include "corvane/types.h"

class VESSEL;

// --- Log ------------------------------------------------------------------
// Appends one line to the host's log file, exactly as given.
CVAPI void cvapiWriteLog(const char* line);
// Formats with printf conversions and appends the result as one line.
CVAPI void cvapiWriteLogV(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// --- Configuration files (the cfg handle of clbkSetClassCaps) -------------
// Each reader returns true when the key was found and its value could be
// read; the output is then set, else left unchanged. Keys match exactly.
CVAPI bool cvapiReadItem_float(FILEHANDLE f, const char* item, double& val);
CVAPI bool cvapiReadItem_int(FILEHANDLE f, const char* item, int& val);
CVAPI bool cvapiReadItem_bool(FILEHANDLE f, const char* item, bool& val);
CVAPI bool cvapiReadItem_vec(FILEHANDLE f, const char* item, VECTOR3& val);
// Copies the value text into string, which must hold 512 characters
// (a longer value is cut to 511 and a NUL).
CVAPI bool cvapiReadItem_string(FILEHANDLE f, const char* item, char* string);
// Bounded form: copies at most size - 1 characters and a NUL (size > 0).
CVAPI bool cvapiReadItem_string(FILEHANDLE f, const char* item, char* string, size_t size);

// --- Meshes ---------------------------------------------------------------
// Loads a mesh by name (host-owned, shared by everyone who loads the same
// name); null when it cannot be loaded.
CVAPI MESHHANDLE cvapiLoadMeshGlobal(const char* fname);
// Number of groups of a mesh; 0 for a null mesh.
CVAPI DWORD cvapiMeshGroupCount(MESHHANDLE hMesh);
// One group of a mesh, owned by the mesh; null past the last group.
CVAPI MESHGROUPEX* cvapiMeshGroupEx(MESHHANDLE hMesh, DWORD idx);

// --- Scenario files --------------------------------------------------------
// Yields the vessel's next scenario line (leading blanks removed, no line
// end) in line, valid until the next call; false after the last. [load]
CVAPI bool cvapiReadScenario_nextline(FILEHANDLE scn, char*& line);
// Writes one item "item value" into the vessel's block. [save]
CVAPI void cvapiWriteScenario_string(FILEHANDLE scn, const char* item, const char* string);
CVAPI void cvapiWriteScenario_int(FILEHANDLE scn, const char* item, int i);
CVAPI void cvapiWriteScenario_float(FILEHANDLE scn, const char* item, double d);

// --- Time -----------------------------------------------------------------
// Length of the current simulation step, s (time acceleration included).
CVAPI double cvapiGetSimStep();
// Simulation time since the start of the run, s.
CVAPI double cvapiGetSimTime();

// --- Bodies and vessels -----------------------------------------------------
// Mean radius (m) and mass (kg) of a body or vessel; 0 for a null handle.
CVAPI double cvapiGetSize(OBJHANDLE hObj);
CVAPI double cvapiGetMass(OBJHANDLE hObj);
// Terrain height above the body's mean radius at a surface point, m
// (longitude and latitude in radians).
CVAPI double cvapiSurfaceElevation(OBJHANDLE hBody, double lng, double lat);
// Number of vessels, and a vessel by index (0 .. count-1; null past it).
CVAPI DWORD cvapiGetVesselCount();
CVAPI OBJHANDLE cvapiGetVesselByIndex(DWORD index);
// A vessel by name (exact match); null when there is none.
CVAPI OBJHANDLE cvapiGetVesselByName(const char* name);
// The object through which the host drives a vessel; null for no vessel.
CVAPI VESSEL* cvapiGetVesselInterface(OBJHANDLE hVessel);
// Whether a handle designates a vessel that still exists.
CVAPI bool cvapiIsVessel(OBJHANDLE hVessel);
// The vessel with the input focus (null when none).
CVAPI OBJHANDLE cvapiGetFocusObject();
// Position of hTo relative to hFrom, global frame, m.
CVAPI void cvapiGetRelativePos(OBJHANDLE hFrom, OBJHANDLE hTo, VECTOR3& pos);
// Asks for a vessel's deletion at the end of the current frame; the focus
// goes to hNewFocus if it had it. False for no vessel.
CVAPI bool cvapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hNewFocus = 0);
// Engine levels and altitude (m) of the focus vessel; the altitude call
// returns 0 on success, -1 when there is no focus vessel.
CVAPI void cvapiGetFocusEngineStatus(ENGINESTATUS* es);
CVAPI int cvapiGetFocusAltitude(double* alt);

// --- Camera ---------------------------------------------------------------
// Whether the camera is inside a vessel (cockpit view).
CVAPI bool cvapiCameraInternal();
// Puts the camera on a vessel: mode 0 cockpit, 1 external, 2 keep.
CVAPI void cvapiCameraAttach(OBJHANDLE hVessel, int mode);
// Half of the vertical field of view, rad.
CVAPI void cvapiCameraSetAperture(double aperture);
CVAPI double cvapiCameraAperture();
// Cockpit view direction relative to the default direction: polar angle
// about the vessel's y axis, tilt above the horizontal plane, rad.
CVAPI void cvapiCameraSetCockpitDir(double polar, double tilt, bool transition = true);

// --- Text -----------------------------------------------------------------
// The status line below the view: a 256-character buffer a module may
// write (at most 255 characters and a NUL).
CVAPI char* cvapiDebugString();
// Called with the entered text when the user closes an input box; its
// result tells the host whether the text was accepted.
typedef bool (*InputBoxClbk)(void* id, char* str, void* usrdata);
// Opens an input box with a title and an initial text (null: empty);
// vislen is the visible width in characters. The callback comes later.
CVAPI void cvapiOpenInputBox(const char* title, InputBoxClbk Clbk, const char* buf = 0, int vislen = 20,
                             void* usrdata = 0);

// --- Drawing --------------------------------------------------------------
// Size of the view in pixels, and its colour depth in bits (bpp may be null).
CVAPI void cvapiGetViewportSize(DWORD* width, DWORD* height, DWORD* bpp = 0);
// Pens (style 0 none, 1 solid, 2 dashed; width in pixels) and brushes,
// owned by the caller until released.
CVAPI cvapi::Pen* cvapiCreatePen(int style, int width, DWORD col);
CVAPI void cvapiReleasePen(cvapi::Pen* pen);
CVAPI cvapi::Brush* cvapiCreateBrush(DWORD col);
CVAPI void cvapiReleaseBrush(cvapi::Brush* brush);
// Registers a texture for exhaust sprites by name; null when unknown.
CVAPI SURFHANDLE cvapiRegisterExhaustTexture(const char* name);
