#include "view/Extended.h"

#include <bit>

namespace {

using U128 = unsigned __int128;

int BitLength(U128 v) {
    const uint64_t high = uint64_t(v >> 64);
    return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(uint64_t(v));
}

// Rounds q * 2^exp to a 64-bit significand, halves to even. sticky says that
// the exact value lies a little above q * 2^exp (a remainder was dropped);
// callers then pass a q of more than 64 bits, so no part of it is lost unseen.
Extended Normalise(U128 q, int32_t exp, bool sticky) {
    if (q == 0) return {};
    const int bits = BitLength(q);
    if (bits <= 64) {
        const int shift = 64 - bits;
        return {uint64_t(q) << shift, exp - shift};
    }
    const int drop = bits - 64;
    const bool half = (q >> (drop - 1)) & 1;
    sticky = sticky || (q & ((U128(1) << (drop - 1)) - 1)) != 0;
    uint64_t sig = uint64_t(q >> drop);
    exp += drop;
    if (half && (sticky || (sig & 1))) {
        sig++;
        if (sig == 0) sig = uint64_t(1) << 63, exp++;  // carried into a new top bit
    }
    return {sig, exp};
}

}  // namespace

Extended ToExtended(uint32_t v) {
    if (v == 0) return {};
    const int lead = std::countl_zero(uint64_t(v));
    return {uint64_t(v) << lead, -lead};
}

// The quotient of the significands carries at least 64 bits; two more from the
// remainder give the rounding bit, and what remains after those is sticky.
Extended Divide(Extended a, Extended b) {
    if (a.Sig == 0 || b.Sig == 0) return {};
    const U128 num = U128(a.Sig) << 64;
    const U128 q = num / b.Sig, r = num % b.Sig;
    const U128 r4 = r * 4;
    return Normalise(q * 4 + r4 / b.Sig, a.Exp - b.Exp - 66, r4 % b.Sig != 0);
}

Extended Multiply(Extended a, Extended b) {
    if (a.Sig == 0 || b.Sig == 0) return {};
    return Normalise(U128(a.Sig) * b.Sig, a.Exp + b.Exp, false);
}

int64_t RoundHalfEven(Extended v) {
    if (v.Sig == 0) return 0;
    if (v.Exp >= 0) return INT64_MAX;  // at least 2^63: beyond anything the game counts
    const int k = -v.Exp;
    if (k > 64) return 0;  // below one half
    const U128 s = v.Sig;
    U128 whole = s >> k;
    const U128 frac = s & ((U128(1) << k) - 1), half = U128(1) << (k - 1);
    if (frac > half || (frac == half && (whole & 1))) whole++;
    return int64_t(whole);
}
