/*
 * Holds the GLSL ES 3.00 text for lit meshes, depth-only drawing, the sky and blended effect
 * quads. Most programs are complete strings, while the lit and sky fragment bodies lack a version
 * line and become valid only once a function here puts a header of defines in front. A vertex and
 * a fragment stage meet through varyings of the same name and type, so a change to one side has to
 * be made on the other. Attribute locations are written into the text, and vertex array setup has
 * to follow those numbers.
 */
#include "engine/render/gl/GLSceneShaders.h"

#include <string>

namespace engine::scene_shaders {

// The instance matrix arrives as four columns at locations 3 to 6, the same slots kDepthVS reads.
// The normal goes through the upper 3x3 of that matrix, which keeps its direction right for
// rotation and uniform scale; its length is restored per pixel. World position is passed on
// because view direction, fog and the shadow lookup need it.
const char* const kLitVS = R"(#version 300 es
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 aColor;
layout(location=3) in vec4 iM0;
layout(location=4) in vec4 iM1;
layout(location=5) in vec4 iM2;
layout(location=6) in vec4 iM3;
layout(location=7) in vec4 iTint;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  mat4 M = mat4(iM0, iM1, iM2, iM3);
  vec4 w = M * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(M) * aNormal;
  vColor = aColor * iTint;
  gl_Position = uViewProj * w;
}
)";

// Compiled once per FOG (0 none, 1 linear, 2 exponential, 3 exponential squared), UNLIT and
// SHADOWS combination (see LitFragmentSource): a software renderer runs both sides of every branch
// for every pixel, so switches that hold for a whole draw are settled when the program is built.
// For the merged buffer, whose vertices are already placed and tinted: no instance inputs to read
// and no matrix to apply per vertex.
const char* const kLitMergedVS = R"(#version 300 es
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vWorld = aPos;
  vNormal = aNormal;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// uLightDir points the way the light travels, hence the negated L. Wrapped diffuse still gives
// 0.25 / 1.25 = 0.2 at a right angle and reaches zero at ndl = -0.25. Faces turned from the light
// skip the lookup and take half the shadow strength: 0.6 leaves 0.7. In shadowAt, the 0.04 push
// along the normal and the 0.0015 depth bias keep a surface from shadowing itself, and points off
// the map count as lit. With linear fog from 10 to 50, a pixel at distance 20 keeps (50 - 20) / 40
// = 0.75 of its colour.
const char* const kLitFSBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform mat4 uLightVP;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec2 uSurface;  // smoothness, rim
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform vec3 uFogParams;  // density, start, end
uniform vec3 uFogColor;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
#if SHADOWS
// The shadow-map position is found per pixel rather than passed from the vertex shader: every
// value passed costs triangle setup, which a software renderer does on one thread, while pixels
// are shaded on all of them.
float shadowAt(vec3 N) {
  vec4 ls = uLightVP * vec4(vWorld + N * 0.04, 1.0);
  vec3 p = ls.xyz / ls.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float s = 0.0;
  float t = uShadowTexel;
  s += texture(uShadowMap, vec3(p.xy + vec2(-t, -t), p.z - 0.0015));
  s += texture(uShadowMap, vec3(p.xy + vec2( t, -t), p.z - 0.0015));
  s += texture(uShadowMap, vec3(p.xy + vec2(-t,  t), p.z - 0.0015));
  s += texture(uShadowMap, vec3(p.xy + vec2( t,  t), p.z - 0.0015));
  return s * 0.25;
}
#endif
void main() {
  vec4 base = uColor * vColor;
  vec3 col;
#if UNLIT
  col = base.rgb;
#else
  vec3 N = normalize(vNormal);
  vec3 L = -uLightDir;
  vec3 V = normalize(uCamPos - vWorld);
  float ndl = dot(N, L);
  float wrap = clamp((ndl + 0.25) / 1.25, 0.0, 1.0);
#if SHADOWS
  float sh = ndl > 0.0 ? mix(1.0, shadowAt(N), uShadowStrength) : 1.0 - uShadowStrength * 0.5;
#else
  float sh = 1.0;
#endif
  vec3 hemi = mix(uAmbGround, uAmbSky, N.y * 0.5 + 0.5);
  vec3 diffuse = base.rgb * (hemi + uLightColor * wrap * sh);
  vec3 H = normalize(L + V);
  float smoothness = uSurface.x;
  float spec = pow(max(dot(N, H), 0.0), mix(8.0, 128.0, smoothness)) * smoothness * 0.55 * sh;
  float rimBase = 1.0 - max(dot(N, V), 0.0);
  float rim = rimBase * rimBase * rimBase * uSurface.y;
  col = diffuse + uLightColor * spec + hemi * rim;
#endif
  col += uEmission;
#if FOG
  float d = length(uCamPos - vWorld);
#if FOG == 1
  float f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);
#elif FOG == 2
  float f = exp(-uFogParams.x * d);
#else
  float f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
#endif
  col = mix(uFogColor, col, clamp(f, 0.0, 1.0));
#endif
  fragColor = vec4(col, base.a);
}
)";

// Fog 2, lit, with shadows gives FOG 2, UNLIT 0, SHADOWS 1. A uniform that the chosen branches
// never use may be dropped by the linker; its location is then -1, which glUniform calls ignore.
std::string LitFragmentSource(int fog, bool unlit, bool shadows) {
  // The version directive has to come before everything else in the source, so the defines follow
  // it and the body, which opens with a line break, comes last.
  return "#version 300 es\n#define FOG " + std::to_string(fog) + "\n#define UNLIT " + std::to_string(unlit ? 1 : 0) +
         "\n#define SHADOWS " + std::to_string(shadows ? 1 : 0) + "\n" + kLitFSBody;
}

// Reads the matrix columns from the same locations as kLitVS, so one instance layout can feed
// both; normal, colour and tint are left out.
const char* const kDepthVS = R"(#version 300 es
layout(location=0) in vec3 aPos;
layout(location=3) in vec4 iM0;
layout(location=4) in vec4 iM1;
layout(location=5) in vec4 iM2;
layout(location=6) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";
// Merged vertices are already in world space, so the position alone is enough.
const char* const kDepthMergedVS = R"(#version 300 es
layout(location=0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); }
)";
// Depth is written by the rasteriser, not by this shader, so the colour is a constant and medium
// precision is enough.
const char* const kDepthFS = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky is a screen grid: the gradient and the wide sun glow are smooth, so they are worked
// out per vertex; only the small sun disc is per pixel. Drawn after opaque objects, so only the
// pixels they leave uncovered pay for it.
const char* const kSkyVS = R"(#version 300 es
layout(location=0) in vec2 aNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vDir;
out vec3 vColor;
void main() {
  vec4 p = uInvViewProj * vec4(aNdc, 1.0, 1.0);
  vDir = p.xyz / p.w - uCamPos;
  vec3 dir = normalize(vDir);
  float t = dir.y;
  vec3 col = t > 0.0 ? mix(uHorizon, uTop, pow(smoothstep(0.0, 0.45, t), 0.6)) : mix(uHorizon, uGround, smoothstep(0.0, -0.25, t));
  float sun = max(dot(dir, -uSunDir), 0.0);
  vColor = col + uSunColor * (pow(sun, 12.0) * 0.12);
  gl_Position = vec4(aNdc, 0.99999, 1.0);
}
)";
// SUN_DISC 0 when the disc cannot be in view: the sky is then the interpolated colour alone.
const char* const kSkyFSBody = R"(
precision highp float;
in vec3 vDir;
in vec3 vColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
#if SUN_DISC
  // sun^256 by eight squarings: a few multiplies instead of a logarithm and an exponential
  float sun = max(dot(normalize(vDir), -uSunDir), 0.0);
  sun *= sun; sun *= sun; sun *= sun; sun *= sun;
  sun *= sun; sun *= sun; sun *= sun; sun *= sun;
  fragColor = vec4(vColor + uSunColor * (sun * 0.6), 1.0);
#else
  fragColor = vec4(vColor, 1.0);
#endif
}
)";

// kSkyVS places the grid at depth 0.99999, just in front of a depth buffer cleared to 1, so a
// less-than test passes only where nothing nearer was drawn. The disc term is cos(angle)^256:
// about 0.38 at 5 degrees from the sun and 0.02 at 10, which is why it needs per-pixel work.
std::string SkyFragmentSource(bool sunDisc) {
  // The first literal is wrapped in std::string because adding two char pointers does not compile.
  return std::string("#version 300 es\n#define SUN_DISC ") + (sunDisc ? "1" : "0") + "\n" + kSkyFSBody;
}

// Positions are already in world space. The look number is flat so that it reaches the fragment
// stage as one value per triangle instead of being blended between vertices.
const char* const kFxVS = R"(#version 300 es
layout(location=0) in vec3 aPos;
layout(location=1) in vec2 aUV;
layout(location=2) in vec4 aColor;
layout(location=3) in float aLook;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
flat out float vLook;
void main() {
  vUV = aUV; vColor = aColor; vLook = aLook; vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
// Look 0 is a disc fading to nothing at the quad's inscribed circle, 1 is solid, 2 is a glow with
// four thin arms. Fog modes here start at 0 for linear and a negative value means none, one less
// than the FOG numbers of the lit shader. Colour leaves premultiplied; additive output has alpha
// 0, so a GL_ONE, GL_ONE_MINUS_SRC_ALPHA blend keeps all of the background and adds to it.
const char* const kFxFS = R"(#version 300 es
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
flat in float vLook;
uniform int uAdditive;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
  vec2 q = vUV * 2.0 - 1.0;
  float r = length(q);
  float a = 1.0;
  int look = int(vLook + 0.5);
  if (look == 0) a = pow(clamp(1.0 - r, 0.0, 1.0), 1.4);
  else if (look == 1) a = 1.0;
  else if (look == 2) a = clamp(exp(-r * r * 7.0) + max(0.0, 1.0 - abs(q.x) * 9.0) * max(0.0, 1.0 - abs(q.y)) * 0.6 + max(0.0, 1.0 - abs(q.y) * 9.0) * max(0.0, 1.0 - abs(q.x)) * 0.6, 0.0, 1.0);
  vec4 c = vColor;
  c.a *= a;
  if (c.a < 0.003) discard;
  vec3 col = c.rgb;
  if (uFogMode >= 0 && uAdditive == 0) {
    float d = length(uCamPos - vWorld);
    float f = uFogMode == 0 ? clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0)
            : (uFogMode == 1 ? exp(-uFogParams.x * d) : exp(-(uFogParams.x * d) * (uFogParams.x * d)));
    col = mix(uFogColor, col, f);
  }
  fragColor = vec4(col * c.a, uAdditive == 1 ? 0.0 : c.a);
}
)";

}  // namespace engine::scene_shaders
