// The vessel classes. The host creates one VESSEL per vessel of the
// simulation: for a module's class through the module's cvcInit, which
// returns an object derived from VESSEL2 or VESSEL3. VESSEL offers the
// host's operations on that vessel; VESSEL2 and VESSEL3 add the callback
// table through which the host drives the object.
//
// Tags: [class caps] only inside clbkSetClassCaps; [load] inside
// clbkLoadStateEx; [save] inside clbkSaveState; [any time] between cvcInit
// returning and cvcExit being called.
#pragma once

#include "corvane/animation.h"
#include "corvane/light.h"
#include "corvane/records.h"
#include "corvane/sketchpad.h"
#include "corvane/types.h"

class CVAPI VESSEL {
public:
    // Binds the object to the host's vessel hVessel. fmodel is the flight
    // model level the host passes to cvcInit, kept as given.
    VESSEL(OBJHANDLE hVessel, int fmodel = 1);

    // Callback level of the object: 0 VESSEL, 1 VESSEL2, 2 VESSEL3.
    int Version() const { return version; }

    // --- Identity ---------------------------------------------------------
    // The vessel's name, NUL-terminated, owned by the host. [any time]
    char* GetName() const;
    // The vessel's class name, owned by the host. [any time]
    char* GetClassName() const;
    // The vessel's handle. [any time]
    OBJHANDLE GetHandle() const;

    // --- Set-up -----------------------------------------------------------
    // Mass without propellant, kg. [class caps]
    void SetEmptyMass(double m) const;
    double GetEmptyMass() const;
    // Mean radius, m. [class caps]
    void SetSize(double size) const;
    double GetSize() const;
    // Distance of the near clipping plane, m. [class caps]
    void SetClipRadius(double r) const;
    // Adds a loaded mesh (or one loaded by name) at an offset (null: the
    // origin); returns its index within the vessel. [class caps]
    UINT AddMesh(MESHHANDLE hMesh, const VECTOR3* ofs = 0) const;
    UINT AddMesh(const char* meshname, const VECTOR3* ofs = 0) const;
    // How a mesh is shown: 0 never, 1 external views, 2 cockpit,
    // 3 external views and cockpit. [class caps]
    void SetMeshVisibilityMode(UINT meshidx, WORD mode) const;
    // Cockpit camera position, vessel frame. [any time]
    void SetCameraOffset(const VECTOR3& co) const;
    // Default view direction of the cockpit camera, vessel frame.
    void SetCameraDefaultDirection(const VECTOR3& cd) const;
    // How far (rad) the cockpit camera may turn left, right, up and down.
    void SetCameraRotationRange(double left, double right, double up, double down) const;
    // Touchdown points: the records are copied. [class caps]
    void SetTouchdownPoints(const TOUCHDOWNVTX* tdvtx, DWORD ntdvtx) const;
    // Legacy form: three ground points with the host's default reaction.
    void SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3) const;

    // --- State ------------------------------------------------------------
    // The body the vessel stands on or moves about. [any time]
    OBJHANDLE GetSurfaceRef() const;
    // Fills a status record whose version field the caller has set (2).
    void GetStatusEx(void* status) const;
    // Places the vessel as a status record describes. [any time]
    void DefSetStateEx(const void* status) const;
    // Position in the global frame, m.
    void GetGlobalPos(VECTOR3& pos) const;
    // This vessel's position relative to hRef, global frame, m.
    void GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const;
    // Transforms a point of the global frame into this vessel's frame.
    void Global2Local(const VECTOR3& glob, VECTOR3& loc) const;
    // Height of the origin above the ground, m.
    double GetAltitude() const;
    // Speed over the ground, m/s.
    double GetGroundspeed() const;

    // --- Scenario ---------------------------------------------------------
    // Writes the host's standard lines of this vessel. [save]
    void SaveDefaultState(FILEHANDLE scn) const;
    // Offers one scenario line to the host's parser, which fills the status
    // record the host passed to clbkLoadStateEx. [load]
    void ParseScenarioLineEx(char* line, void* status) const;

    // --- Keyboard ---------------------------------------------------------
    // Delivers a key event to this vessel's clbkConsumeBufferedKey (kstate:
    // the state delivered with it, null for all keys up); returns its result.
    int SendBufferedKey(DWORD key, bool down = true, char* kstate = 0);

    // --- Attachments --------------------------------------------------------
    // Creates an attachment point: toparent true for a point by which this
    // vessel hangs on a parent, false for one on which it carries a child.
    // id is copied. Returns its handle, valid for the vessel's life.
    ATTACHMENTHANDLE CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot,
                                      const char* id, bool loose = false) const;
    DWORD AttachmentCount(bool toparent) const;
    ATTACHMENTHANDLE GetAttachmentHandle(bool toparent, DWORD i) const;
    // The id of an attachment point, owned by the host; null for none.
    const char* GetAttachmentId(ATTACHMENTHANDLE attachment) const;
    // The vessel hanging on (or, for a point to a parent, holding) this point.
    OBJHANDLE GetAttachmentStatus(ATTACHMENTHANDLE attachment) const;
    // Hangs child on this vessel's point by the child's point. False when
    // either point is not free or the child would be its own ancestor.
    bool AttachChild(OBJHANDLE child, ATTACHMENTHANDLE attachment, ATTACHMENTHANDLE child_attachment) const;
    // Releases the child on a point, at vel m/s away from it.
    bool DetachChild(ATTACHMENTHANDLE attachment, double vel = 0.0) const;
    void GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const;
    void SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3& pos, const VECTOR3& dir,
                             const VECTOR3& rot) const;

    // --- Lights -----------------------------------------------------------
    // Adds a spot light; the host owns it. Returns null on failure.
    LightEmitter* AddSpotLight(const VECTOR3& pos, const VECTOR3& dir, double range, double att0, double att1,
                               double att2, double umbra, double penumbra, const COLOUR4& diffuse,
                               const COLOUR4& specular, const COLOUR4& ambient) const;
    DWORD LightEmitterCount() const;
    LightEmitter* GetLightEmitter(DWORD i) const;
    // Deletes one of this vessel's lights; the pointer is then invalid.
    bool DelLightEmitter(LightEmitter* le) const;

    // --- Animations -------------------------------------------------------
    // Creates an animation whose mesh shows initial_state as modelled;
    // returns its id.
    UINT CreateAnimation(double initial_state) const;
    // Adds a component that acts between state0 and state1; trans must live
    // as long as the vessel. parent: a component whose motion it inherits.
    ANIMATIONCOMPONENT_HANDLE AddAnimationComponent(UINT anim, double state0, double state1,
                                                    MGROUP_TRANSFORM* trans,
                                                    ANIMATIONCOMPONENT_HANDLE parent = 0) const;
    // Sets an animation's state. False for an unknown id.
    bool SetAnimation(UINT anim, double state) const;

    // --- Propellant, thrusters, exhaust ----------------------------------
    PROPELLANT_HANDLE CreatePropellantResource(double maxmass, double mass = -1.0, double efficiency = 1.0) const;
    THRUSTER_HANDLE CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxth0, PROPELLANT_HANDLE hp = 0,
                                   double isp0 = 0.0, double isp_ref = 0.0, double p_ref = 101.4e3) const;
    THGROUP_HANDLE CreateThrusterGroup(THRUSTER_HANDLE* th, int nth, THGROUP_TYPE type) const;
    // A thruster's level, 0..1.
    void SetThrusterLevel(THRUSTER_HANDLE th, double level) const;
    double GetThrusterLevel(THRUSTER_HANDLE th) const;
    // An exhaust sprite of a thruster, shown in proportion to its level.
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3& pos, const VECTOR3& dir,
                    SURFHANDLE tex = 0) const;
    // A particle stream fed by a thruster's level; pss is copied.
    PSTREAM_HANDLE AddExhaustStream(THRUSTER_HANDLE th, const VECTOR3& pos, PARTICLESTREAMSPEC* pss = 0) const;

protected:
    OBJHANDLE hObj; // the host's vessel
    int flightmodel;
    short version; // callback level, see Version()
};

// The callback table. Slots in this order; every callback has the host's
// default behaviour stated above it, used where a class does not override.
class CVAPI VESSEL2 : public VESSEL {
public:
    VESSEL2(OBJHANDLE hVessel, int fmodel = 1);

    // 0: class capabilities from the configuration file. Default: nothing.
    virtual void clbkSetClassCaps(FILEHANDLE cfg);
    // 1: scenario save. Default: SaveDefaultState.
    virtual void clbkSaveState(FILEHANDLE scn);
    // 2: scenario load. Default: every line to ParseScenarioLineEx.
    virtual void clbkLoadStateEx(FILEHANDLE scn, void* status);
    // 3: state set from a status record. Default: DefSetStateEx.
    virtual void clbkSetStateEx(const void* status);
    // 4: after creation and scenario load. Default: nothing.
    virtual void clbkPostCreation();
    // 5: input focus gained or lost. Default: nothing.
    virtual void clbkFocusChanged(bool getfocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel);
    // 6: before the host's state update of a frame; simdt is the step, s.
    virtual void clbkPreStep(double simt, double simdt, double mjd);
    // 7: after the host's state update of a frame; simdt is the step, s.
    virtual void clbkPostStep(double simt, double simdt, double mjd);
    // 8: a recorded event during playback. Default: false.
    virtual bool clbkPlaybackEvent(double simt, double event_t, const char* event_type, const char* event);
    // 9, 10: the vessel's visual was made or dropped. Default: nothing.
    virtual void clbkVisualCreated(VISHANDLE vis, int refcount);
    virtual void clbkVisualDestroyed(VISHANDLE vis, int refcount);
    // 11: legacy head-up display on a device context. Default: nothing.
    virtual void clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC);
    // 12 to 16: autopilot, HUD, MFD and navigation mode changes. Default: nothing.
    virtual void clbkRCSMode(int mode);
    virtual void clbkADCtrlMode(DWORD mode);
    virtual void clbkHUDMode(int mode);
    virtual void clbkMFDMode(int mfd, int mode);
    virtual void clbkNavMode(int mode, bool active);
    // 17: docking or undocking at a port. Default: nothing.
    virtual void clbkDockEvent(int dock, OBJHANDLE mate);
    // 18: once a frame while the vessel is visible. Default: nothing.
    virtual void clbkAnimate(double simt);
    // 19: keyboard state every frame while focused; 1 = host ignores the keys.
    // Default: 0.
    virtual int clbkConsumeDirectKey(char* kstate);
    // 20: one key event while focused; 1 = consumed. Default: 0.
    virtual int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate);
    // 21: the generic cockpit is about to show. Default: true.
    virtual bool clbkLoadGenericCockpit();
    // 22 to 27: legacy panels and virtual cockpits. Default: false.
    virtual bool clbkLoadPanel(int id);
    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf);
    virtual bool clbkLoadVC(int id);
    virtual bool clbkVCMouseEvent(int id, int event, VECTOR3& p);
    virtual bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf);
};

class CVAPI VESSEL3 : public VESSEL2 {
public:
    VESSEL3(OBJHANDLE hVessel, int fmodel = 1);

    using VESSEL2::clbkDrawHUD;
    using VESSEL2::clbkPanelMouseEvent;
    using VESSEL2::clbkPanelRedrawEvent;

    // 28, 29: 2-D panel events with a context. Default: false.
    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my, void* context);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf, void* context);
    // 30: a generic message from the host or another vessel. Default: 0.
    virtual int clbkHostMessage(int msgid, int prm, void* context);
    // 31: a 2-D panel is needed. Default: false.
    virtual bool clbkLoadPanel2D(int id, PANELHANDLE hPanel, DWORD viewW, DWORD viewH);
    // 32: head-up display on a sketchpad; mode 0 is "HUD off". Default: the
    // host's own display (see the host's docs); returns true.
    virtual bool clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, cvapi::Sketchpad* skp);
    // 33: the HUD's textured elements. Default: nothing.
    virtual void clbkRenderHUD(int mode, const HUDPAINTSPEC* hps, SURFHANDLE hDefaultTex);
    // 34: radiation pressure on the vessel. Default: the host's estimate.
    virtual void clbkGetRadiationForce(const VECTOR3& mflux, VECTOR3& F, VECTOR3& pos);
};
