#pragma once
#include <string>

namespace engine::scene_shaders {

// GLSL ES 3.00 sources of the scene renderer's programs.
extern const char* const kLitVS;
// The lit fragment program for one fog mode (0 none, 1 linear, 2 exponential, 3 exponential
// squared), unlit or lit, with or without shadow lookups.
std::string LitFragmentSource(int fog, bool unlit, bool shadows);
extern const char* const kLitMergedVS;  // for vertices already in world space
extern const char* const kDepthVS;
extern const char* const kDepthMergedVS;
extern const char* const kDepthFS;
extern const char* const kSkyVS;
// The sky's fragment program, with or without the per-pixel sun disc.
std::string SkyFragmentSource(bool sunDisc);
extern const char* const kFxVS;
extern const char* const kFxFS;

}  // namespace engine::scene_shaders
