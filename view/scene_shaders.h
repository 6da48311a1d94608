// GLSL sources of the scene's programs (OpenGL 3.3 core). Every program
// works in the eye-centred world of view_camera.h.
#pragma once

namespace view {

// The most spot lights a frame lights the scene with (the nearest ones to
// the eye).
constexpr int kMaxSpotLights = 8;

extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
extern const char* const kTerrainVertexShader;
extern const char* const kTerrainFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
extern const char* const kSpriteVertexShader;
extern const char* const kSpriteFragmentShader;
extern const char* const kOverlayVertexShader;
extern const char* const kOverlayFragmentShader;

} // namespace view
