// Light sources that the host keeps for a vessel. The host owns every
// LightEmitter; a module holds pointers returned by VESSEL::AddSpotLight
// until its vessel is destroyed or it deletes the light itself.
#pragma once

#include "corvane/types.h"

class CVAPI LightEmitter {
public:
    // Whether the light shines. [any time]
    bool IsActive() const;
    // Switches the light on (true) or off (false). [any time]
    void Activate(bool active);
    // Brightness factor, 0..1; 1 when the light is created. [any time]
    double GetIntensity() const;
    void SetIntensity(double intensity);
    // Colours of the light's diffuse, specular and ambient contributions.
    const COLOUR4& GetDiffuseColour() const;
    const COLOUR4& GetSpecularColour() const;
    const COLOUR4& GetAmbientColour() const;
    void SetDiffuseColour(const COLOUR4& c);
    void SetSpecularColour(const COLOUR4& c);
    void SetAmbientColour(const COLOUR4& c);
    // Where the light sits and where it points, vessel frame.
    const VECTOR3& GetPosition() const;
    const VECTOR3& GetDirection() const;

    // Host side only: lights are made by VESSEL::AddSpotLight.
    LightEmitter();

protected:
    bool active;
    double intensity;
    COLOUR4 diffuse, specular, ambient;
    VECTOR3 pos, dir;
};

// A spot light: a cone of light with a range and an attenuation.
class CVAPI SpotLight : public LightEmitter {
public:
    double GetRange() const;
    double GetUmbra() const;    // rad, inner cone aperture
    double GetPenumbra() const; // rad, outer cone aperture
    // att0 + att1 * d + att2 * d^2 divides the intensity at distance d (m).
    void GetAttenuation(double& att0, double& att1, double& att2) const;

    // Host side only.
    SpotLight(const VECTOR3& pos, const VECTOR3& dir, double range, double att0, double att1, double att2,
              double umbra, double penumbra, const COLOUR4& diffuse, const COLOUR4& specular,
              const COLOUR4& ambient);

protected:
    double range, att0, att1, att2, umbra, penumbra;
};
