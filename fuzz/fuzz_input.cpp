// Arbitrary bytes as the player's mouse and keys between ticks, from the
// opening or from a battle under way, at most MaxTicks ticks an input; the
// World is checked after every tick and every event.
//
// Painting a frame costs ten times the rest of a tick under the sanitizers
// and never writes the World, so the ticks here run the phases of GameTick
// without it, and the picture is painted once after each run of ticks and at
// the end, from whatever state the input reached. At start-up that tick is
// shown to leave the World exactly as Timer1Timer does.
//
// The bytes: the first picks the starting point; then each event is one
// byte, its low three bits the kind and the rest its count or key, followed
// by its coordinates. A coordinate is two bytes, the first below 240, for a
// point from -10 to 549, across the surface and just beyond; or the byte 240
// or more and four bytes of any 32-bit value.
#include <cstdint>
#include <cstring>

#include "app/Script.h"
#include "fuzz/FuzzCommon.h"

namespace {

constexpr int64_t MaxTicks = 60;

// Timer1Timer without the painting: the simulation phases of the tick.
void TickWithoutPainting(TForm1& f) {
    if (f.world.Running) f.SimulateTick();
}

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Coordinate() {
        uint8_t b = Next();
        if (b < 240) return (b << 8 | Next()) % 560 - 10;
        uint32_t v = 0;
        for (int i = 0; i < 4; i++) v = v << 8 | Next();
        int32_t s;
        std::memcpy(&s, &v, sizeof s);
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

// The starting points: the opening, battles under way, trainings about to
// deliver, the end of a game. Each is made once, through the handlers.
struct StartPoint {
    int32_t orderX, orderY;  // a drag over this box before the key, or none
    int32_t boxX, boxY;
    char key;                // 0: none
    int32_t clickX, clickY;  // a click after the key, or none (-1)
    int ticks;
};
constexpr StartPoint StartPoints[] = {
    {0, 0, 0, 0, 0, -1, -1, 0},
    {0, 0, 0, 0, 0, -1, -1, 100},
    {0, 0, 0, 0, 0, -1, -1, 200},
    {0, 0, 0, 0, 0, -1, -1, 400},
    {0, 0, 0, 0, 0, -1, -1, 1500},
    {80, 40, 259, 79, 'v', -1, -1, 130},      // both Baraks training
    {0, 0, 339, 19, 'a', 170, 170, 150},      // the Footmen sent on an enemy
    {0, 0, 339, 19, 'm', 10, 330, 60},        // the Footmen sent to a corner
};

const TForm1& Start(size_t which) {
    static RecordingClientArea client;
    static TForm1* forms[std::size(StartPoints)] = {};
    if (!forms[which]) {
        const StartPoint& p = StartPoints[which];
        TForm1* f = forms[which] = new TForm1(client);
        f->FormCreate();
        if (p.key) {
            f->Image1MouseMove(p.orderX, p.orderY);
            f->Image1MouseDown(p.orderX, p.orderY);
            f->Image1MouseMove(p.boxX, p.boxY);
            f->Image1MouseUp(p.boxX, p.boxY);
            f->FormKeyPress(p.key);
            if (p.clickX >= 0) {
                f->Image1MouseMove(p.clickX, p.clickY);
                f->Image1MouseDown(p.clickX, p.clickY);
                f->Image1MouseUp(p.clickX, p.clickY);
            }
        }
        for (int i = 0; i < p.ticks; i++) TickWithoutPainting(*f);
    }
    return *forms[which];
}

// A game of a few hundred ticks with orders, trainings and deaths, once with
// Timer1Timer and once with the tick above: the same World after each tick.
bool TickMatchesTimer() {
    RecordingClientArea client;
    TForm1 a(client), b(client);
    a.FormCreate(), b.FormCreate();
    for (TForm1* f : {&a, &b}) {
        f->Image1MouseMove(80, 40), f->Image1MouseDown(80, 40);
        f->Image1MouseMove(339, 79), f->Image1MouseUp(339, 79);
        f->FormKeyPress('v'), f->FormKeyPress('m');
        f->Image1MouseDown(100, 200), f->Image1MouseUp(100, 200);
    }
    for (int i = 0; i < 400; i++) {
        a.Timer1Timer();
        TickWithoutPainting(b);
        if (DumpWorld(a.world) != DumpWorld(b.world) || a.Random.state != b.Random.state) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Require(TickMatchesTimer() ? "" : "the fuzzer's tick no longer matches Timer1Timer");
    return 0;
}


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes bytes(data, size);
    const TForm1& start = Start(bytes.Next() % std::size(StartPoints));
    RecordingClientArea client;
    TForm1 form(client, SharedFonts());
    form.world = start.world;
    form.Random = start.Random;
    WorldWatch watch(form.world);

    int64_t ticks = 0;
    auto event = [&] {
        Checked().Events++;
        Require(watch.AfterEvent(form.world));
    };
    while (!bytes.Empty()) {
        uint8_t op = bytes.Next();
        uint8_t arg = op >> 3;
        switch (op & 7) {
        case 0:
        case 1:
            for (int i = 0; i <= arg && ticks < MaxTicks; i++, ticks++) {
                TickWithoutPainting(form);
                Checked().Ticks++;
                Require(watch.AfterTick(form.world));
            }
            form.PaintFrame();
            break;
        case 2: {
            int32_t x = bytes.Coordinate(), y = bytes.Coordinate();
            form.Image1MouseDown(x, y);
            event();
            break;
        }
        case 3: {
            int32_t x = bytes.Coordinate(), y = bytes.Coordinate();
            form.Image1MouseMove(x, y);
            event();
            break;
        }
        case 4: {
            int32_t x = bytes.Coordinate(), y = bytes.Coordinate();
            form.Image1MouseUp(x, y);
            event();
            break;
        }
        case 5:
            form.FormKeyPress(char(bytes.Next()));
            event();
            break;
        case 6: {  // a click: move, press and release at one point
            int32_t x = bytes.Coordinate(), y = bytes.Coordinate();
            form.Image1MouseMove(x, y);
            event();
            form.Image1MouseDown(x, y);
            event();
            form.Image1MouseUp(x, y);
            event();
            break;
        }
        default:
            form.FormKeyPress("osmav"[arg % 5]);
            event();
            break;
        }
    }
    form.PaintFrame();
    return 0;
}
