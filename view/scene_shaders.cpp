#include "view/scene_shaders.h"

#include <string>

namespace view {

// The light every lit surface takes: the sky's ambient light (more from
// above than from below), the sun, and the nearest spot lights with their
// cones (full brightness inside the umbra's half angle, none outside the
// penumbra's) and their attenuation 1 / (att0 + att1 d + att2 d^2), which
// never makes a light brighter than its colour. Then the haze of the air,
// thickening with distance towards the horizon's colour (`clear`: the part
// of the light that gets through, from the vertex shader). Colours are
// linear until the haze, which gamma-encodes them (gamma 2, a square root:
// cheaper than 2.2 on a software rasteriser) for the picture.
#define LIGHTING                                                                                                  \
    "uniform vec3 sunDir;\n"                                                                                      \
    "uniform vec3 sunColour;\n"                                                                                   \
    "uniform vec3 upDir;\n"                                                                                       \
    "uniform vec3 ambientSky;\n"                                                                                  \
    "uniform vec3 ambientGround;\n"                                                                               \
    "uniform vec3 fogColour;\n"                                                                                   \
    "#if SPOT_COUNT > 0\n"                                                                                        \
    "uniform vec3 spotPos[SPOT_COUNT];\n"                                                                         \
    "uniform vec3 spotDir[SPOT_COUNT];\n"                                                                         \
    "uniform vec3 spotColour[SPOT_COUNT];\n"                                                                      \
    "uniform vec3 spotCone[SPOT_COUNT];\n" /* cos of inner half angle, cos of outer, range m */                   \
    "uniform vec3 spotAtt[SPOT_COUNT];\n"                                                                         \
    "#endif\n"                                                                                                    \
    "vec3 shade(vec3 albedo, vec3 p, vec3 n) {\n"                                                                 \
    "  vec3 v = normalize(-p);\n"                                                                                 \
    "  if (dot(n, v) < 0.0) n = -n;\n"                                                                            \
    "  vec3 c = albedo * mix(ambientGround, ambientSky, 0.5 + 0.5 * dot(n, upDir));\n"                            \
    "  c += albedo * sunColour * max(dot(n, sunDir), 0.0);\n"                                                     \
    "#if SPOT_COUNT > 0\n"                                                                                        \
    "  for (int i = 0; i < SPOT_COUNT; ++i) {\n"                                                                  \
    "    vec3 l = spotPos[i] - p;\n"                                                                              \
    "    float d = length(l);\n"                                                                                  \
    "    l /= max(d, 1e-3);\n"                                                                                    \
    "    float cone = smoothstep(spotCone[i].y, spotCone[i].x, dot(-l, spotDir[i])) * step(d, spotCone[i].z);\n"  \
    "    float att = 1.0 / max(spotAtt[i].x + spotAtt[i].y * d + spotAtt[i].z * d * d, 1.0);\n"                   \
    "    c += albedo * spotColour[i] * (cone * att * max(dot(n, l), 0.0));\n"                                     \
    "  }\n"                                                                                                       \
    "#endif\n"                                                                                                    \
    "  return c;\n"                                                                                               \
    "}\n"                                                                                                         \
    "vec3 haze(vec3 c, float clear) {\n"                                                                          \
    "  return sqrt(mix(fogColour, c, clear));\n"                                                                  \
    "}\n"

const char* const kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 clipFromWorld;
uniform mat4 worldFromModel;
uniform float fogDensity; // 1/m
out vec3 worldPos;
out float clear;
void main() {
  vec4 w = worldFromModel * vec4(position, 1.0);
  worldPos = w.xyz;
  clear = exp(-fogDensity * length(w.xyz));
  gl_Position = clipFromWorld * w;
}
)";

// Flat shading: the face's normal from the screen-space derivatives of the
// position (the meshes carry no normals of their own).
const char* const kMeshFragmentShader = LIGHTING R"(
in vec3 worldPos;
in float clear;
uniform vec3 albedo;
uniform vec3 emissive;
out vec4 colour;
void main() {
  vec3 n = normalize(cross(dFdx(worldPos), dFdy(worldPos)));
  colour = vec4(haze(shade(albedo, worldPos, n) + emissive, clear), 1.0);
}
)";

// Grass in patches of two scales (worked out per vertex), with faint lines
// every 10 m that fade where they would be finer than a pixel.
const char* const kTerrainVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 ground; // m, east and north on the ground, for its pattern
uniform mat4 clipFromWorld;
uniform mat4 worldFromGrid; // the grid's anchor from the eye
uniform float fogDensity;   // 1/m
out vec3 worldPos;
out vec3 worldNormal;
out vec2 groundPos;
out vec3 grass;
out float clear;
float hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
  worldPos = (worldFromGrid * vec4(position, 1.0)).xyz;
  worldNormal = normal;
  groundPos = ground;
  float patches = 0.6 * noise(ground / 60.0) + 0.4 * noise(ground / 9.0);
  grass = mix(vec3(0.20, 0.33, 0.12), vec3(0.38, 0.45, 0.22), patches);
  clear = exp(-fogDensity * length(worldPos));
  gl_Position = clipFromWorld * vec4(worldPos, 1.0);
}
)";

const char* const kTerrainFragmentShader = LIGHTING R"(
in vec3 worldPos;
in vec3 worldNormal;
in vec2 groundPos;
in vec3 grass;
in float clear;
out vec4 colour;
void main() {
  vec2 cell = abs(fract(groundPos / 10.0 + 0.5) - 0.5) * 10.0;
  vec2 width = fwidth(groundPos);
  float fade = clamp(1.0 - max(width.x, width.y) / 2.0, 0.0, 1.0);
  float line = (1.0 - min(smoothstep(0.0, 1.5 * width.x + 0.05, cell.x), smoothstep(0.0, 1.5 * width.y + 0.05, cell.y))) * fade;
  vec3 albedo = grass * (1.0 - 0.25 * line);
  colour = vec4(haze(shade(albedo, worldPos, normalize(worldNormal)), clear), 1.0);
}
)";

// A triangle over the whole picture; each pixel looks along its own ray.
const char* const kSkyVertexShader = R"(#version 330 core
out vec2 ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(#version 330 core
in vec2 ndc;
uniform mat4 worldFromClip;
uniform vec3 sunDir;
uniform vec3 upDir;
uniform vec3 zenithColour;
uniform vec3 horizonColour;
uniform vec3 glowColour;  // the sun's glow at dusk, and the sun itself
uniform float starLight;  // 0 by day, 1 at night
out vec4 colour;
float hash(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }
void main() {
  vec4 w = worldFromClip * vec4(ndc, 1.0, 1.0);
  vec3 dir = normalize(w.xyz / w.w);
  float up = dot(dir, upDir);
  vec3 c = mix(horizonColour, zenithColour, pow(clamp(up, 0.0, 1.0), 0.5));
  if (up < 0.0) c = horizonColour * 0.8;
  float toSun = max(dot(dir, sunDir), 0.0);
  c += glowColour * (pow(toSun, 6.0) * 0.5 * (1.0 - clamp(up * 3.0, 0.0, 1.0)));
  c += glowColour * smoothstep(0.9997, 0.9999, toSun) * 4.0;
  if (starLight > 0.0 && up > 0.0) {
    vec3 cell = floor(dir * 400.0);
    if (hash(cell) > 0.9985) c += vec3(0.8) * starLight * hash(cell + 1.0);
  }
  colour = vec4(c, 1.0);
}
)";

const char* const kSpriteVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 corner; // -1..1 across, 0..1 along a flame
layout(location = 2) in vec4 tint;   // alpha 0: added light; else covering
layout(location = 3) in float shape; // 0 glow, 1 flame, 2 puff
uniform mat4 clipFromWorld;
out vec2 uv;
out vec4 spriteTint;
flat out int spriteShape;
void main() {
  uv = corner;
  spriteTint = tint;
  spriteShape = int(shape + 0.5);
  gl_Position = clipFromWorld * vec4(position, 1.0);
}
)";

// Premultiplied output: a glow or flame adds its light (alpha 0), a puff of
// vapour covers what is behind it.
const char* const kSpriteFragmentShader = R"(#version 330 core
in vec2 uv;
in vec4 spriteTint;
flat in int spriteShape;
out vec4 colour;
void main() {
  float a;
  if (spriteShape == 1) {
    a = (1.0 - uv.y) * exp(-5.0 * uv.x * uv.x) * smoothstep(0.0, 0.08, uv.y + 0.02);
  } else {
    float r2 = dot(uv, uv);
    if (r2 > 1.0) discard;
    a = spriteShape == 0 ? exp(-4.0 * r2) : smoothstep(1.0, 0.3, r2);
  }
  colour = vec4(spriteTint.rgb * a, spriteTint.a * a);
}
)";

// The part of the picture the head-up display drew on, as two triangles.
const char* const kOverlayVertexShader = R"(#version 330 core
uniform vec4 area; // left, top, right, bottom: 0..1 of the picture from its top left
out vec2 uv;
void main() {
  int i = gl_VertexID;
  vec2 corner = vec2((i == 1 || i == 2 || i == 4) ? 1.0 : 0.0, (i == 2 || i == 4 || i == 5) ? 1.0 : 0.0);
  uv = mix(area.xy, area.zw, corner);
  gl_Position = vec4(2.0 * uv.x - 1.0, 1.0 - 2.0 * uv.y, 0.0, 1.0);
}
)";

const char* const kOverlayFragmentShader = R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
out vec4 colour;
void main() { colour = texture(picture, uv); }
)";

std::string litFragmentShader(const char* body, int spotLights) {
    return "#version 330 core\n#define SPOT_COUNT " + std::to_string(spotLights) + "\n" + body;
}

} // namespace view
