/*
 * Computes easing curves in closed form and converts between curves and their names. Evaluate()
 * settles both ends first and then picks a formula by enum value, with the bounce and elastic
 * cases relying on file-local helpers. FromName() adds a fallback and a warning on top of the
 * silent TryFromName(). Nothing here keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.f;

// Indexed by the integer value of Ease, so the order must match the enum. A missing string would
// leave a null entry at the end, which TryFromName() would then read.
const char* const kNames[Easing::kCount] = {
    "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",   "OutElastic",
    "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
};

// Four parabolas of equal curvature, each moved to its own centre; the later ones dip to 0.75,
// 0.9375 and 0.984375. For t = 0.5 the second applies: t becomes -0.04545 and the result is
// 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  if (t < 1.f / 2.75f) return 7.5625f * t * t;
  if (t < 2.f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
float InBounce(float t) { return 1.f - OutBounce(1.f - t); }

// Amplitude and phase shift of the elastic curves.
void ElasticShape(float overshoot, float& a, float& p, float& s, float defaultPeriod) {
  // `p` goes in as the requested period and comes out as the one to use.
  if (p <= 0.f) p = defaultPeriod;
  a = overshoot;
  // asin(1 / a) needs an amplitude of at least 1. The shift makes a * sin(s * 2pi / p) equal 1, so
  // the curves meet their end value without a jump. Amplitude 1.70158 with period 0.3 gives a
  // shift of about 0.03, against 0.075 for amplitude 1.
  if (a < 1.f) {
    a = 1.f;
    s = p / 4.f;
  } else {
    s = p / kTwoPi * std::asin(1.f / a);
  }
}
}  // namespace

float Easing::Evaluate(Ease e, float t, float overshoot, float period) {
  // Pins ends that some formulas only come near: InExpo would give 2^-10 at 0. It also keeps the
  // square roots of the circular curves within their domain.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2.f);
    case Ease::InOutQuad:
      // Doubling `t` gives each half a full unit: the In shape first, then a shifted Out shape,
      // meeting at 0.5. The cubic to quintic, exponential and circular InOut cases follow the same
      // plan. Here 0.75 becomes 1.5, then 0.5, and yields 0.875.
      t *= 2.f;
      if (t < 1.f) return 0.5f * t * t;
      t -= 1.f;
      return -0.5f * (t * (t - 2.f) - 1.f);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1.f;
      return t * t * t + 1.f;
    case Ease::InOutCubic:
      t *= 2.f;
      if (t < 1.f) return 0.5f * t * t * t;
      t -= 2.f;
      return 0.5f * (t * t * t + 2.f);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1.f;
      // An even power loses the sign of the shifted `t`, so it is subtracted from 1, where
      // OutCubic and OutQuint add theirs.
      return -(t * t * t * t - 1.f);
    case Ease::InOutQuart:
      t *= 2.f;
      if (t < 1.f) return 0.5f * t * t * t * t;
      t -= 2.f;
      return -0.5f * (t * t * t * t - 2.f);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1.f;
      return t * t * t * t * t + 1.f;
    case Ease::InOutQuint:
      t *= 2.f;
      if (t < 1.f) return 0.5f * t * t * t * t * t;
      t -= 2.f;
      return 0.5f * (t * t * t * t * t + 2.f);
    case Ease::InExpo:
      return std::pow(2.f, 10.f * (t - 1.f));
    case Ease::OutExpo:
      return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      t *= 2.f;
      if (t < 1.f) return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
      return 0.5f * (2.f - std::pow(2.f, -10.f * (t - 1.f)));
    case Ease::InCirc:
      return -(std::sqrt(1.f - t * t) - 1.f);
    case Ease::OutCirc:
      t -= 1.f;
      return std::sqrt(1.f - t * t);
    case Ease::InOutCirc:
      t *= 2.f;
      if (t < 1.f) return -0.5f * (std::sqrt(1.f - t * t) - 1.f);
      t -= 2.f;
      return 0.5f * (std::sqrt(1.f - t * t) + 1.f);
    case Ease::InElastic: {
      float a, p = period, s;
      ElasticShape(overshoot, a, p, s, 0.3f);
      t -= 1.f;
      return -(a * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      float a, p = period, s;
      ElasticShape(overshoot, a, p, s, 0.3f);
      return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) + 1.f;
    }
    case Ease::InOutElastic: {
      float a, p = period, s;
      ElasticShape(overshoot, a, p, s, 0.45f);
      // Time now runs from -1 to 1, with the widest swing in the middle. Both halves give 0.5 at
      // zero, because a * sin(-s * 2pi / p) is -1 there.
      t = t * 2.f - 1.f;
      if (t < 0.f) return -0.5f * (a * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / p));
      return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.f;
    }
    case Ease::InBack: {
      const float s = overshoot;
      // Negative while t < s / (s + 1), which is up to about 0.63 for the default overshoot, so
      // results can leave [0, 1].
      return t * t * ((s + 1.f) * t - s);
    }
    case Ease::OutBack: {
      const float s = overshoot;
      t -= 1.f;
      return t * t * ((s + 1.f) * t + s) + 1.f;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height; with the default overshoot the larger `s` keeps the dip
      // near 0.1, as in InBack.
      const float s = overshoot * 1.525f;
      t *= 2.f;
      if (t < 1.f) return 0.5f * (t * t * ((s + 1.f) * t - s));
      t -= 2.f;
      return 0.5f * (t * t * ((s + 1.f) * t + s) + 2.f);
    }
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return InBounce(t * 2.f) * 0.5f;
      return OutBounce(t * 2.f - 1.f) * 0.5f + 0.5f;
  }
  // Reached only by a value outside the enum, which then runs linearly, in line with Name().
  return t;
}

bool Easing::TryFromName(std::string_view name, Ease& out) {
  for (int i = 0; i < kCount; ++i) {
    std::string_view n = kNames[i];
    if (n.size() != name.size()) continue;
    bool same = true;
    // The cast matters because tolower() is undefined for negative char values other than EOF.
    for (size_t k = 0; k < n.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(n[k])) == std::tolower(static_cast<unsigned char>(name[k]));
    if (same) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  // `out` is left untouched on failure.
  return false;
}

Ease Easing::FromName(std::string_view name, Ease fallback) {
  Ease e;
  if (TryFromName(name, e)) return e;
  Debug::LogWarning("Unknown ease \"" + std::string(name) + "\", using " + Name(fallback));
  return fallback;
}

const char* Easing::Name(Ease e) {
  int i = static_cast<int>(e);
  return (i >= 0 && i < kCount) ? kNames[i] : "Linear";
}

}  // namespace engine
