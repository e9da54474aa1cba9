#pragma once
#include <string_view>

namespace engine {

// Easing curves by family: Penner's equations plus linear.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Evaluates and names the curves. Every curve maps 0 to 0 and 1 to 1 exactly.
class Easing {
 public:
  static constexpr float kDefaultOvershoot = 1.70158f;
  static constexpr int kCount = static_cast<int>(Ease::InOutBounce) + 1;

  // `t` is clamped to [0, 1]. `overshoot` shapes the Back curves and is the amplitude of the
  // Elastic curves (values below 1 read as 1; the default 1.70158 gives the livelier swing tween tools
  // usually ship with); `period` is the Elastic period (0 = 0.3, or 0.45 for InOutElastic).
  static float Evaluate(Ease e, float t, float overshoot = kDefaultOvershoot, float period = 0.f);

  // "OutBack" -> Ease::OutBack. Case-insensitive; an unknown name gives `fallback` and a log warning.
  static Ease FromName(std::string_view name, Ease fallback = Ease::OutQuad);
  static bool TryFromName(std::string_view name, Ease& out);
  static const char* Name(Ease e);
};

// Shorthand for Easing::FromName.
inline Ease EaseFromName(std::string_view name) { return Easing::FromName(name); }

}  // namespace engine
