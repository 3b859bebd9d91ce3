/*
 * Pins the curve that turns a power value into a body's band, scale, step and exposure, and the
 * counter-scale for what the body holds. Tables fix the values at both sides of the band edges,
 * and a second test checks that the scale does not jump there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/BodyCurve.h"

namespace {

TEST(BodyCurveTest, BandBoundaries) {
  struct Case {
    uint64_t power;
    int band;
    float scale;
    int step;
    float exposure;
  };
  const Case cases[] = {
      {0, 0, 1.0f, 0, 1.2f},
      {125, 0, 3.5f, 12, 1.2f},
      {1000, 0, 11.0f, 100, 1.2f},
      {1001, 1, 11.100002f, 100, 1.1f},
      {10000, 1, 20.49f, 1000, 1.1f},
      {100000, 1, 42.46f, 10000, 1.1f},
      {100001, 2, 42.56427f, 10000, 1.0f},
      {1000000, 2, 66.55f, 100000, 1.0f},
      {10000000, 2, 105.31f, 1000000, 1.0f},
      {10000001, 3, 105.40687f, 999, 0.8f},
      {1000000000, 3, 204.97f, 999, 0.8f},
      {1000000001, 4, 205.07244f, 999, 0.65f},
      {100000000000ull, 4, 343.52f, 999, 0.65f},
      {100000000001ull, 5, 343.62362f, 999, 0.4f},
      {10000000000000ull, 5, 520.91f, 999, 0.4f},
      {10000000000001ull, 6, 521.00533f, 999, 0.4f},
      {1000000000000000000ull, 6, 1520.90f, 999, 0.4f},
  };
  for (const Case& c : cases) {
    // An edge belongs to the lower band: 1000 is band 0 and 1001 is band 1. In the rows up to band
    // 2 the step is a tenth of the power, cut to a whole number (125 gives 12), and from band 3 on
    // it is 999.
    const BodyPoint p = EvaluateBodyCurve(c.power);
    EXPECT_EQ(p.band, c.band) << c.power;
    EXPECT_NEAR(p.scale, c.scale, 0.01f) << c.power;
    EXPECT_EQ(p.step, c.step) << c.power;
    EXPECT_FLOAT_EQ(p.exposure, c.exposure) << c.power;
  }
}

TEST(BodyCurveTest, ContinuousAcrossBandsAndDefinedAtTheTop) {
  // The tolerance allows for the rise of about 0.1 at an edge, such as 11.0 to 11.100002 after
  // 1000.
  for (uint64_t edge : {1000ull, 100000ull, 10000000ull, 1000000000ull, 100000000000ull, 10000000000000ull})
    EXPECT_NEAR(EvaluateBodyCurve(edge + 1).scale, EvaluateBodyCurve(edge).scale, 0.11f) << edge;
  const BodyPoint top = EvaluateBodyCurve(UINT64_MAX);
  EXPECT_TRUE(std::isfinite(top.scale));
  EXPECT_GT(top.scale, 1520.0f);
}

TEST(BodyCurveTest, HolderCounterScale) {
  struct Case {
    float body, bound, holder;
  };
  const Case cases[] = {{4.0f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.6667f}, {1.0f, 0.5f, 1.0f}, {0.5f, 0.1f, 1.0f},
                        {1000.0f, 0.05f, 0.05f}};
  // The rows fit 1 / body held between bound and 1: body 4 gives 0.25, raised to 0.5, and body 0.5
  // gives 2, cut to 1.
  for (const Case& c : cases) EXPECT_NEAR(HolderScale(c.body, c.bound), c.holder, 1e-4f) << c.body;
}

}  // namespace
