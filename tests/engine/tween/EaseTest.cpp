/*
 * Checks the easing functions against hand-computed points, then the rules that hold for the whole
 * set: exact end values, clamped input and names that convert back to the same curve. The last
 * test covers the optional shape arguments, which mean overshoot for the back curves and
 * amplitude, then period, for the elastic ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease e;
    float t, want, tol;
  };
  // Two rows traced: InOutCubic at 0.75 is 1 - (2 * 0.25)^3 / 2 = 0.9375, and OutBounce at 0.2 is
  // still in its first arc, 7.5625 * 0.04 = 0.3025. Curves with sines, roots or overshoot get a
  // wider tolerance.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f, 1e-6f},          {Ease::OutQuad, 0.5f, 0.75f, 1e-6f},
      {Ease::InQuad, 0.5f, 0.25f, 1e-6f},         {Ease::InOutQuad, 0.25f, 0.125f, 1e-6f},
      {Ease::InCubic, 0.5f, 0.125f, 1e-6f},       {Ease::OutCubic, 0.5f, 0.875f, 1e-6f},
      {Ease::InOutCubic, 0.75f, 0.9375f, 1e-6f},  {Ease::InQuart, 0.5f, 0.0625f, 1e-6f},
      {Ease::OutQuart, 0.5f, 0.9375f, 1e-6f},     {Ease::InOutQuart, 0.25f, 0.03125f, 1e-6f},
      {Ease::InQuint, 0.5f, 0.03125f, 1e-6f},     {Ease::OutQuint, 0.5f, 0.96875f, 1e-6f},
      {Ease::InOutQuint, 0.5f, 0.5f, 1e-6f},      {Ease::InSine, 0.5f, 0.2928932f, 1e-5f},
      {Ease::OutSine, 0.5f, 0.7071068f, 1e-5f},   {Ease::InOutSine, 0.5f, 0.5f, 1e-6f},
      {Ease::InExpo, 0.5f, 0.03125f, 1e-6f},      {Ease::OutExpo, 0.5f, 0.96875f, 1e-6f},
      {Ease::InOutExpo, 0.25f, 0.015625f, 1e-6f}, {Ease::InCirc, 0.5f, 0.1339746f, 1e-5f},
      {Ease::OutCirc, 0.5f, 0.8660254f, 1e-5f},   {Ease::OutBack, 0.5f, 1.0876975f, 1e-4f},
      {Ease::InBack, 0.5f, -0.0876975f, 1e-4f},   {Ease::InOutBack, 0.5f, 0.5f, 1e-5f},
      {Ease::OutBounce, 0.5f, 0.765625f, 1e-6f},  {Ease::InBounce, 0.5f, 0.234375f, 1e-6f},
      {Ease::OutBounce, 0.2f, 0.3025f, 1e-5f},    {Ease::InOutBounce, 0.5f, 0.5f, 1e-6f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Easing::Evaluate(c.e, c.t), c.want, c.tol) << Easing::Name(c.e) << " at " << c.t;
  // Elastic with Penner's amplitude 1 and period 0.3.
  EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.075f, 1.f, 0.3f), 1.f, 1e-5f);
  // The envelope is 2^-5 = 0.03125 and the sine at this phase is 0.5, which gives -0.015625.
  EXPECT_NEAR(Easing::Evaluate(Ease::InElastic, 0.5f, 1.f, 0.3f), -0.015625f, 1e-5f);
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
  for (int i = 0; i < Easing::kCount; ++i) {
    // Relies on the enumerators running from 0 to kCount - 1 without gaps.
    Ease e = static_cast<Ease>(i);
    // Exact equality on purpose: a bare 2^(10(t - 1)) would start at about 0.001 rather than 0,
    // and a tween must land on its end value.
    EXPECT_EQ(Easing::Evaluate(e, 0.f), 0.f) << Easing::Name(e);
    EXPECT_EQ(Easing::Evaluate(e, 1.f), 1.f) << Easing::Name(e);
    EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.f) << Easing::Name(e);
    EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.f) << Easing::Name(e);
    EXPECT_TRUE(std::isfinite(Easing::Evaluate(e, 0.37f))) << Easing::Name(e);
  }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesFallBack) {
  for (int i = 0; i < Easing::kCount; ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(Easing::FromName(Easing::Name(e)), e);
  }
  // Lookup ignores case here, and an unknown name yields OutQuad when no fallback is passed.
  EXPECT_EQ(Easing::FromName("outback"), Ease::OutBack);
  EXPECT_EQ(EaseFromName("InOutQuart"), Ease::InOutQuart);
  EXPECT_EQ(Easing::FromName("Wobbly"), Ease::OutQuad);
  EXPECT_EQ(Easing::FromName("", Ease::Linear), Ease::Linear);
}

TEST(EaseTest, BackOvershootAndElasticAmplitudeShapeTheCurve) {
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.5f, 3.f), Easing::Evaluate(Ease::OutBack, 0.5f));
  // With zero overshoot the formula reduces to 1 + (t - 1)^3, which is 1 - 0.125 at the midpoint.
  EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.f), 0.875f, 1e-6f);  // no overshoot = a cubic out
  // A larger elastic amplitude swings further past 1.
  float peak1 = 0, peak2 = 0;
  // Samples the interior only, since the ends are fixed at 0 and 1. With amplitude 1 the first
  // swing reaches about 1.35 near t = 0.15.
  for (int i = 1; i < 100; ++i) {
    float t = i / 100.f;
    peak1 = std::max(peak1, Easing::Evaluate(Ease::OutElastic, t, 1.f, 0.3f));
    peak2 = std::max(peak2, Easing::Evaluate(Ease::OutElastic, t, 2.f, 0.3f));
  }
  EXPECT_GT(peak1, 1.2f);
  EXPECT_GT(peak2, peak1);
}
