// The host's light objects and the drawing surface's base.
#include "corvane/light.h"
#include "corvane/sketchpad.h"

// By default a light is active, white, has no ambient part, and sits at the origin shining along
// +z; derived lights overwrite position, direction and colours in their own constructor bodies.
LightEmitter::LightEmitter()
    : active(true),
      intensity(1.0), diffuse{1, 1, 1, 1}, specular{1, 1, 1, 1}, ambient{0, 0, 0, 0}, pos{0, 0, 0}, dir{0, 0, 1} {}

bool LightEmitter::IsActive() const {
    return active;
}
void LightEmitter::Activate(bool on) {
    active = on;
}
double LightEmitter::GetIntensity() const {
    return intensity;
}
void LightEmitter::SetIntensity(double value) {
    intensity = value;
}
const COLOUR4& LightEmitter::GetDiffuseColour() const {
    return diffuse;
}
const COLOUR4& LightEmitter::GetSpecularColour() const {
    return specular;
}
const COLOUR4& LightEmitter::GetAmbientColour() const {
    return ambient;
}
void LightEmitter::SetDiffuseColour(const COLOUR4& c) {
    diffuse = c;
}
void LightEmitter::SetSpecularColour(const COLOUR4& c) {
    specular = c;
}
void LightEmitter::SetAmbientColour(const COLOUR4& c) {
    ambient = c;
}
const VECTOR3& LightEmitter::GetPosition() const {
    return pos;
}
const VECTOR3& LightEmitter::GetDirection() const {
    return dir;
}

// The base constructor runs first, so its position, direction and colours are replaced here while
// intensity 1 and the active state stay. Range, attenuation factors and cone angles are stored as
// given, with no check on their signs or order.
SpotLight::SpotLight(const VECTOR3& p, const VECTOR3& d, double rng, double a0, double a1, double a2, double u,
                     double pu, const COLOUR4& dif, const COLOUR4& spe, const COLOUR4& amb)
    : range(rng), att0(a0), att1(a1), att2(a2), umbra(u), penumbra(pu) {
    pos = p;
    dir = d;
    diffuse = dif;
    specular = spe;
    ambient = amb;
}

double SpotLight::GetRange() const {
    return range;
}
double SpotLight::GetUmbra() const {
    return umbra;
}
double SpotLight::GetPenumbra() const {
    return penumbra;
}
// Hands the three factors back through the references, in the order they were given to the
// constructor.
void SpotLight::GetAttenuation(double& a0, double& a1, double& a2) const {
    a0 = att0;
    a1 = att1;
    a2 = att2;
}

cvapi::Sketchpad::~Sketchpad() {}
