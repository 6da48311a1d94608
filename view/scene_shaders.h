// GLSL sources of the scene's programs (OpenGL 3.3 core). Every program
// works in the eye-centred world of view_camera.h.
#pragma once

#include <string>

namespace view {

// The most spot lights a frame lights the scene with (the nearest ones to
// the eye). Each costs every lit pixel a little; the software rasteriser
// keeps its frame rate with this many.
constexpr int kMaxSpotLights = 4;

extern const char* const kMeshVertexShader;
// The lit fragment shaders' bodies: litFragmentShader makes the source for a
// number of spot lights (0..kMaxSpotLights), fixed when it is compiled.
extern const char* const kMeshFragmentShader;
extern const char* const kTerrainVertexShader;
extern const char* const kTerrainFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
extern const char* const kSpriteVertexShader;
extern const char* const kSpriteFragmentShader;
extern const char* const kOverlayVertexShader;
extern const char* const kOverlayFragmentShader;

std::string litFragmentShader(const char* body, int spotLights);

} // namespace view
