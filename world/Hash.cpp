#include "world/World.h"

namespace {

// The bytes go in one at a time, in the order the definition gives, so that
// the hash does not depend on the machine's byte order or on padding.
struct Fnv {
    uint64_t h = FnvOffsetBasis;

    void Byte(uint8_t b) { h = (h ^ b) * FnvPrime; }
    void Add(int32_t v) {
        uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; i++) Byte(uint8_t(u >> (8 * i)));
    }
    void Add(uint64_t v) {
        for (int i = 0; i < 8; i++) Byte(uint8_t(v >> (8 * i)));
    }
    void Add(bool v) { Byte(v ? 1 : 0); }
    void Add(uint8_t v) { Byte(v); }
};

}  // namespace

uint64_t HashWorld(const World& w, uint64_t randomState) {
    Fnv f;
    ForEachField(
        [&f](const char*, int32_t n, bool, const auto* a) {
            for (int32_t i = 0; i < n; i++) f.Add(a[i]);
        },
        w);
    f.Add(randomState);
    return f.h;
}
