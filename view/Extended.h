// Arithmetic of 80-bit extended floating point on non-negative numbers, in
// integers: each operation rounds its exact result to a 64-bit significand,
// halves to even, as that format does. The panel's bars are reckoned so, and
// these routines give that rounding exactly on every machine, whatever its
// long double.
#pragma once

#include <cstdint>

// A non-negative number Sig * 2^Exp with Sig's top bit set, or zero (Sig 0).
struct Extended {
    uint64_t Sig = 0;
    int32_t Exp = 0;
};
Extended ToExtended(uint32_t v);                     // exact
Extended Divide(Extended a, Extended b);             // b nonzero
Extended Multiply(Extended a, Extended b);
int64_t RoundHalfEven(Extended v);                   // to the nearest integer, halves to even
