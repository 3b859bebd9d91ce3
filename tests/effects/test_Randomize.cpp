// Weighted random choice: the distribution over many seeded draws, and the defined answers for
// lists without a positive weight.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "components/effects/Randomize.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

class RandomizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // Drops messages left by earlier tests, so a Contains check sees just those of the current
    // one.
    engine::Log::Take();
    engine::Random::Seed(20240501);
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  template <class W>
  static std::vector<int> Counts(const std::vector<W>& weights, int draws) {
    std::vector<int> counts(weights.size(), 0);
    // The returned index is used as it is, so weights must not be empty: the answer for an empty
    // list is 0, and counts would have no slot for it.
    for (int i = 0; i < draws; ++i) ++counts[std::size_t(Randomize::GetRandomIndexOfChances(weights))];
    return counts;
  }
};

// With this many draws a share of 0.25 has a tolerance of 3 * sqrt(30000 * 0.25 * 0.75) = 3 * 75 =
// 225, so counts from 7275 to 7725 pass.
constexpr int kDraws = 30000;
// Three standard deviations of a share p over kDraws draws, as a count.
double Tolerance(double p) { return 3.0 * std::sqrt(kDraws * p * (1 - p)); }

TEST_F(RandomizeTest, FloatWeightsChooseInProportion) {
  const auto counts = Counts<float>({0, 2, 0, 1}, kDraws);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[2], 0);
  EXPECT_NEAR(counts[1], kDraws * 2.0 / 3.0, Tolerance(2.0 / 3.0));
  EXPECT_NEAR(counts[3], kDraws * 1.0 / 3.0, Tolerance(1.0 / 3.0));
  EXPECT_FALSE(engine::Log::Contains("Randomize"));
}

TEST_F(RandomizeTest, IntegerWeightsChooseInProportion) {
  const auto counts = Counts<int>({0, 2, 0, 1}, kDraws);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[2], 0);
  EXPECT_NEAR(counts[1], kDraws * 2.0 / 3.0, Tolerance(2.0 / 3.0));
  EXPECT_NEAR(counts[3], kDraws * 1.0 / 3.0, Tolerance(1.0 / 3.0));
}

TEST_F(RandomizeTest, ASingleWeightAlwaysWins) {
  EXPECT_EQ(Counts<int>({0, 0, 5}, 200)[2], 200);
  // The weights add up to just 0.001, so the draw has to be scaled to their sum, not to 1.
  EXPECT_EQ(Counts<float>({0, 0.001f, 0}, 200)[1], 200);
}

TEST_F(RandomizeTest, TheSameSeedGivesTheSameDraws) {
  const std::vector<float> w{1, 2, 3, 4};
  engine::Random::Seed(7);
  const auto a = Counts(w, 50);
  // Seeding again rewinds the generator; otherwise the second series would go on from where the
  // first 50 draws ended.
  engine::Random::Seed(7);
  EXPECT_EQ(Counts(w, 50), a);
}

TEST_F(RandomizeTest, NegativeWeightsNeverWinAndAreReported) {
  // Negative weights count as 0, so the total is 1 + 3 = 4 and index 1 gets a quarter of the
  // draws. Adding them in as they stand would make the total -2.
  const auto counts = Counts<float>({-5, 1, -1, 3}, kDraws);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[2], 0);
  EXPECT_NEAR(counts[1], kDraws * 0.25, Tolerance(0.25));
  EXPECT_TRUE(engine::Log::Contains("negative"));
  const auto ints = Counts<int>({3, -7, 1}, 1000);
  EXPECT_EQ(ints[1], 0);
}

struct NoWinnerCase {
  const char* name;
  std::vector<float> weights;
};
class NoPositiveWeight : public RandomizeTest, public ::testing::WithParamInterface<NoWinnerCase> {};
TEST_P(NoPositiveWeight, IndexZeroWithAWarning) {
  EXPECT_EQ(Randomize::GetRandomIndexOfChances(GetParam().weights), 0);
  std::vector<int> ints;
  // Converting NaN to int is undefined behaviour, so it is replaced by 0 and the NotANumber case
  // reaches the integer call as {0}.
  for (float w : GetParam().weights) ints.push_back(std::isfinite(w) ? int(w) : 0);
  EXPECT_EQ(Randomize::GetRandomIndexOfChances(ints), 0);
  EXPECT_TRUE(engine::Log::Contains("no positive weight"));
}
INSTANTIATE_TEST_SUITE_P(Cases, NoPositiveWeight,
                         ::testing::Values(NoWinnerCase{"AllZero", {0, 0, 0}}, NoWinnerCase{"Empty", {}},
                                           NoWinnerCase{"AllNegative", {-1, -2}},
                                           NoWinnerCase{"NotANumber", {std::numeric_limits<float>::quiet_NaN()}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RandomizeTest, HugeIntegerTotalsStillChooseInProportion) {
  const int big = std::numeric_limits<int>::max();
  // Twice 2147483647 is 4294967294, more than a 32-bit int holds, so the total has to be summed in
  // a wider type.
  const auto counts = Counts<int>({big, big}, kDraws);
  EXPECT_NEAR(counts[0], kDraws * 0.5, Tolerance(0.5));
}

}  // namespace
