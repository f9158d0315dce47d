#include <gtest/gtest.h>

#include "sim/Random.h"

TEST(Random, FirstOutputsFromTheFixedStart) {
    Pcg32 rng;
    const uint32_t expected[] = {0x152ca78d, 0x027c6003, 0xcb07bbf3, 0xf98befee, 0x1cd777e3, 0xa4e29590};
    for (uint32_t e : expected) EXPECT_EQ(rng.Next(), e);
}

TEST(Random, UniformIsTheHighPartOfTheProduct) {
    Pcg32 a, b;
    for (int i = 0; i < 100; i++) {
        uint32_t n = uint32_t(i % 7 + 1);
        uint32_t expect = uint32_t((uint64_t(b.Next()) * n) >> 32);
        EXPECT_EQ(a.Uniform(n), expect);
        EXPECT_LT(expect, n);
    }
}
