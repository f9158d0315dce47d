// The 80-bit extended arithmetic of the panel's bars, against the hardware's
// own where long double is that format.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/Extended.h"
#include "view/Panel.h"

// On x86-64 long double is the 80-bit format itself: compare every value the
// game can produce, and every quotient and product on the way, bit for bit.
TEST(Extended, ArithmeticMatchesTheHardware) {
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "long double is not the 80-bit format";
    auto same = [](Extended e, long double v) {
        if (e.Sig == 0) return v == 0;
        return std::ldexp((long double)e.Sig, e.Exp) == v;
    };
    auto checkBar = [&](int32_t part, int32_t whole) {
        volatile long double p = part, wh = whole;
        const long double q = wh / p, v = 150.0L / q;
        const Extended eq = Divide(ToExtended(uint32_t(whole)), ToExtended(uint32_t(part)));
        ASSERT_TRUE(same(eq, q)) << whole << "/" << part;
        ASSERT_TRUE(same(Divide(ToExtended(150), eq), v)) << part << "/" << whole;
        ASSERT_EQ(BarLength(part, whole), std::llrint(v)) << part << "/" << whole;
        const long double share = p / wh, percent = share * 100.0L;
        ASSERT_TRUE(same(Multiply(Divide(ToExtended(uint32_t(part)), ToExtended(uint32_t(whole))), ToExtended(100)),
                         percent));
        ASSERT_EQ(Percentage(part, whole), std::llrint(percent)) << part << "/" << whole;
    };
    for (int32_t whole : {20, 30, 200, 150})
        for (int32_t part = 1; part <= whole; part++) checkBar(part, whole);
    for (int32_t whole = 1; whole <= 300; whole++)  // and far beyond
        for (int32_t part = 1; part <= 300; part++) checkBar(part, whole);
    for (uint32_t v : {1u, 3u, 0x7fffffffu, 0xffffffffu, 0x80000001u})
        for (uint32_t u : {1u, 7u, 0xfffffffbu, 0x80000000u}) {
            volatile long double a = v, b = u;
            ASSERT_TRUE(same(Divide(ToExtended(v), ToExtended(u)), a / b)) << v << "/" << u;
            ASSERT_TRUE(same(Multiply(Divide(ToExtended(v), ToExtended(u)), ToExtended(u)), (a / b) * b));
        }
}
