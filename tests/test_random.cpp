#include <gtest/gtest.h>

#include "sim/Random.h"

TEST(Random, FirstOutputsFromTheFixedStart) {
    Pcg32 rng;
    const uint32_t expected[] = {0x152ca78d, 0x027c6003, 0xcb07bbf3, 0xf98befee, 0x1cd777e3, 0xa4e29590};
    for (uint32_t e : expected) EXPECT_EQ(rng.Next(), e);
}

// The damage rolls of a game from its fixed start: the draws for the two
// damage ranges the game has (2..4 and 3..6), and for the widest range. Any
// change to the draw changes every game played, so these are pinned.
TEST(Random, UniformDrawsFromTheFixedStart) {
    const struct {
        uint32_t n;
        uint32_t draws[8];
    } cases[] = {
        {1, {0, 0, 0, 0, 0, 0, 0, 0}},
        {3, {0, 0, 2, 2, 0, 1, 1, 0}},
        {4, {0, 0, 3, 3, 0, 2, 1, 0}},
        {0xffffffffu,
         {355248012, 41705474, 3406281714, 4186697709, 483882978, 2766312847, 1713261420, 154902029}},
    };
    for (const auto& c : cases) {
        Pcg32 rng;
        for (uint32_t expected : c.draws) EXPECT_EQ(rng.Uniform(c.n), expected) << "n = " << c.n;
    }
}

// One draw takes one step of the source, whatever the range, and the values
// of a small range come out about equally often.
TEST(Random, UniformTakesOneStepAndSpreadsEvenly) {
    Pcg32 a, b;
    int counts[3] = {};
    for (int i = 0; i < 30000; i++) {
        uint32_t v = a.Uniform(i % 2 ? 3 : 1);
        b.Next();
        ASSERT_EQ(a.state, b.state) << "draw " << i;
        if (i % 2) {
            ASSERT_LT(v, 3u);
            counts[v]++;
        }
    }
    for (int c : counts) EXPECT_NEAR(c, 5000, 250);
}
