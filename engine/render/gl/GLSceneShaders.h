#pragma once

namespace engine::scene_shaders {

// GLSL ES 3.00 sources of the scene renderer's programs.
extern const char* const kLitVS;
extern const char* const kLitFS;
extern const char* const kDepthVS;
extern const char* const kDepthFS;
extern const char* const kSkyVS;
extern const char* const kSkyFS;
extern const char* const kFxVS;
extern const char* const kFxFS;

}  // namespace engine::scene_shaders
