// The game's random source: PCG32 with a fixed start, so that the same inputs
// at the same ticks give the same damage rolls on every machine and compiler.
#pragma once

#include <cstdint>

struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;

    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        uint32_t x = uint32_t(((old >> 18) ^ old) >> 27);
        uint32_t rot = uint32_t(old >> 59);
        return (x >> rot) | (x << ((32 - rot) & 31));
    }

    // Uniform in 0..n-1 for n >= 1, by a multiply instead of a modulo.
    uint32_t Uniform(uint32_t n) { return uint32_t((uint64_t(Next()) * n) >> 32); }
};
