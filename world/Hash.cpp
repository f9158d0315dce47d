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
    template <class T, int N>
    void Add(const T (&a)[N]) {
        for (const T& v : a) Add(v);
    }
};

}  // namespace

uint64_t Fnv1a(const void* bytes, size_t count, uint64_t hash) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; i++) hash = (hash ^ p[i]) * FnvPrime;
    return hash;
}

uint64_t HashWorld(const World& w, uint64_t randomState) {
    Fnv f;
    f.Add(w.PosX), f.Add(w.PosY), f.Add(w.DestX), f.Add(w.DestY), f.Add(w.DrawX), f.Add(w.DrawY);
    f.Add(w.Facing), f.Add(w.Selected), f.Add(w.CellsWide), f.Add(w.CellsHigh), f.Add(w.Kind);
    f.Add(w.InUse), f.Add(w.Life), f.Add(w.MaxLife), f.Add(w.DamageMin), f.Add(w.DamageMax);
    f.Add(w.Armor), f.Add(w.Speed), f.Add(w.Sight), f.Add(w.State), f.Add(w.Frame), f.Add(w.FrameCount);
    f.Add(w.Animating), f.Add(w.TurnClockwise), f.Add(w.TrainProgress), f.Add(w.TrainTime);
    f.Add(w.TrainActive), f.Add(w.Target);
    f.Add(w.FogX), f.Add(w.FogY), f.Add(w.Fogged);
    f.Add(w.Enemy), f.Add(w.Building);
    f.Add(w.Gold), f.Add(w.CommandMode), f.Add(w.MouseInMap), f.Add(w.MouseHeld);
    f.Add(w.DragStartX), f.Add(w.DragStartY), f.Add(w.MouseX), f.Add(w.MouseY);
    f.Add(w.CellSize), f.Add(w.LastSlot), f.Add(w.Running);
    f.Add(randomState);
    return f.h;
}
