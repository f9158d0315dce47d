// Arbitrary bytes as the choices of the random player of the tests, from the
// opening or from a battle under way, at most MaxTicks ticks an input; the
// World is checked after every tick and every event.
//
// Painting a frame costs ten times the rest of a tick under the sanitizers
// and never writes the World (it reads it as const), so the ticks here run
// the simulation phases alone, and the whole picture is painted once, at the
// end, from whatever state the input reached; the one part of it that mouse
// events place, the drag rectangle, is drawn after each of them. Every input
// plays on one main window, set to its starting point first.
//
// The bytes: the first picks the starting point; the rest are the player's
// choices, each a choice among up to 256 one byte, among more two or four,
// taken in turn until they run out.
#include <cstdint>
#include <optional>

#include "fuzz/FuzzCommon.h"
#include "tests/RandomPlayer.h"
#include "view/MapView.h"

namespace {

constexpr int64_t MaxTicks = 60;
constexpr int32_t LongestRun = 20;  // ticks of one run of the player

// The tick, its picture left unpainted (no host shows it).
void TickWithoutPainting(TForm1& f) {
    f.Timer1Timer();
}

class ByteChoices final : public Choices {
public:
    ByteChoices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

    uint32_t Below(uint32_t n) override {
        if (n == 0) return 0;
        if (n <= 256) return Next() % n;
        if (n <= 65536) return uint32_t(Next() << 8 | Next()) % n;
        return Any() % n;
    }
    uint32_t Any() override {
        uint32_t v = 0;
        for (int i = 0; i < 4; i++) v = v << 8 | Next();
        return v;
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
    static WindowlessClientArea client;
    static TForm1* forms[std::size(StartPoints)] = {};
    if (!forms[which]) {
        const StartPoint& p = StartPoints[which];
        TForm1* f = forms[which] = new TForm1(client, SharedAssets());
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

// The window every input plays on.
TForm1& Window() {
    static WindowlessClientArea client;
    static TForm1 window(client, SharedAssets());
    return window;
}

// The window set to a starting point, every tick and event checked.
class CheckedWindow final : public Table {
public:
    CheckedWindow(const TForm1& start, const ByteChoices& bytes) : form_(Window()), bytes_(bytes) {
        form_.world = start.world;
        form_.Random = start.Random;
        watch_.emplace(form_.world);
    }
    void Paint() { form_.PaintFrame(); }

    const World& Look() const override { return form_.world; }
    bool Over() const override { return bytes_.Empty(); }
    // The ticks within the budget.
    void Ticks(int32_t n) override {
        if (ticks_ >= MaxTicks) return;
        for (int32_t i = 0; i < n && ticks_ < MaxTicks; i++, ticks_++) {
            TickWithoutPainting(form_);
            Checked().Ticks++;
            Require(watch_->AfterTick(form_.world));
        }
    }
    void Down(int32_t x, int32_t y) override {
        form_.Image1MouseDown(x, y);
        AfterMouse();
    }
    void Move(int32_t x, int32_t y) override {
        form_.Image1MouseMove(x, y);
        AfterMouse();
    }
    void Up(int32_t x, int32_t y) override {
        form_.Image1MouseUp(x, y);
        AfterMouse();
    }
    void Key(char key) override {
        form_.FormKeyPress(key);
        AfterEvent();
    }

private:
    void AfterEvent() {
        Checked().Events++;
        Require(watch_->AfterEvent(form_.world));
    }
    void AfterMouse() {
        AfterEvent();
        // The drag box wherever the pointer went, drawn past the painter,
        // which then paints the next picture whole.
        PaintDragBox(form_.world, form_.Image1);
        form_.painter.Invalidate();
    }
    TForm1& form_;
    const ByteChoices& bytes_;
    std::optional<WorldWatch> watch_;
    int64_t ticks_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteChoices bytes(data, size);
    const TForm1& start = Start(bytes.Next() % std::size(StartPoints));
    CheckedWindow window(start, bytes);
    RandomPlayer(bytes, LongestRun).Play(window);
    window.Paint();
    return 0;
}
