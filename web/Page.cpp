// The game in a web page: a game session made as the program makes it, and
// the calls the page's script (page.js) makes of it. The script owns the
// clock and the browser's events and turns them into these calls; the picture
// goes to the page as RGBA bytes, what a canvas takes.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/session/GameSession.h"
#include "app/session/ReplayControl.h"
#include "app/session/ReplayOverlay.h"
#include "app/session/WindowlessClientArea.h"
#include "web/TextRecording.h"

namespace {

struct Page {
    WindowlessClientArea client;  // the canvas keeps its size
    GameSession session{client};
    TextRecording recording{KORVANE_VERSION, std::time(nullptr)};
    std::ostringstream messages;  // what the session tells its host: hashes that parted, the replay's end
    Canvas composed;              // the picture with the replay's box over it
    uint8_t rgba[Canvas::Width * Canvas::Height * 4];

    // The mouse as the window has it: a press counts where it lands on the
    // picture, and from then on the picture follows the pointer wherever it
    // goes, until the last button held comes up. A press on the replay's
    // bar, and the moves and the release after it, are the bar's alone.
    int buttonsHeld = 0;
    bool onBar = false;
    bool changed = false;  // the replay's position or speed, by its keys or bar
    int64_t ticks = 0;     // of the game on the canvas: the replay's position, then on live
};
std::unique_ptr<Page> page;
std::string error, messages, script, hash;

bool OnImage(int32_t x, int32_t y) { return x >= 0 && x < Canvas::Width && y >= 0 && y < Canvas::Height; }

void SeekOnBar(ReplayControl& r, int32_t x) {
    r.SeekTo(OverlayBar::TickAt(x, r.Length()));
    page->ticks = r.Position();
    page->changed = true;
}

}  // namespace

extern "C" {

// A new game at its opening, which first plays the script of length bytes
// at script, when there is one; the recording begins anew. Returns 0, or
// the length of the message (korvane_error) that says which line of the
// script is bad, and the game is then left as it was.
EMSCRIPTEN_KEEPALIVE int32_t korvane_new(const char* text, int32_t length) {
    // No script: a live game from its opening, with no replay to be over.
    std::optional<std::vector<ReplayStep>> replay;
    if (text) {
        std::istringstream in(std::string(text, size_t(length)));
        error = LoadReplay(in, replay.emplace());
        if (!error.empty()) return int32_t(error.size());
    }
    page = std::make_unique<Page>();
    page->session.Form().LoadAssets();
    page->session.Create();
    page->session.Start(std::move(replay), &page->recording, page->messages, page->messages);
    return 0;
}
EMSCRIPTEN_KEEPALIVE const char* korvane_error() { return error.c_str(); }

// One timer event, every korvane_period() milliseconds.
EMSCRIPTEN_KEEPALIVE void korvane_tick() {
    ReplayControl* before = page->session.Replay();
    const int64_t length = before ? before->Length() : 0;
    page->session.Tick();
    if (ReplayControl* r = page->session.Replay()) page->ticks = r->Position();
    else page->ticks = before ? length : page->ticks + 1;  // a replay played to its end, or the game live
}
EMSCRIPTEN_KEEPALIVE double korvane_ticks() { return double(page->ticks); }
EMSCRIPTEN_KEEPALIVE int32_t korvane_period() { return page->session.PeriodMs(); }
// The picture of the last timer event is on the canvas: time to spare
// until the next, in which a replay is passed through ahead, so that seeks
// find their states at hand.
EMSCRIPTEN_KEEPALIVE void korvane_shown() {
    page->session.Shown();
    if (ReplayControl* r = page->session.Replay()) r->WorkAhead(ReplayControl::AheadPerPeriod);
}
EMSCRIPTEN_KEEPALIVE int32_t korvane_replaying() { return page->session.Replaying(); }
// The replay's keys or bar moved its position or changed its speed since
// the last call: the next timer event comes one period of the new speed
// after the last.
EMSCRIPTEN_KEEPALIVE int32_t korvane_changed() { return std::exchange(page->changed, false); }

// The mouse in picture pixels; buttons: those held after a move.
EMSCRIPTEN_KEEPALIVE void korvane_down(int32_t x, int32_t y) {
    Page& p = *page;
    if (p.buttonsHeld == 0 && !OnImage(x, y)) return;
    p.buttonsHeld++;
    if (p.onBar) return;
    if (ReplayControl* r = p.session.Replay(); r && p.buttonsHeld == 1 && OverlayBar::Holds(x, y)) {
        p.onBar = true;
        SeekOnBar(*r, x);
        return;
    }
    p.session.MouseDown(x, y);
}
EMSCRIPTEN_KEEPALIVE void korvane_move(int32_t x, int32_t y, int32_t buttons) {
    Page& p = *page;
    if (buttons == 0) p.buttonsHeld = 0, p.onBar = false;  // a release that went elsewhere
    if (p.onBar) {
        if (ReplayControl* r = p.session.Replay()) SeekOnBar(*r, x);
        return;
    }
    if (p.buttonsHeld > 0 || OnImage(x, y)) p.session.MouseMove(x, y);
}
EMSCRIPTEN_KEEPALIVE void korvane_up(int32_t x, int32_t y) {
    Page& p = *page;
    if (p.buttonsHeld == 0) return;
    p.buttonsHeld--;
    if (p.onBar) {
        p.onBar = p.buttonsHeld > 0;
        return;
    }
    p.session.MouseUp(x, y);
}

// A typed character: the game's, or while a replay plays, one of its five.
EMSCRIPTEN_KEEPALIVE void korvane_key(int32_t c) {
    ReplayControl* r = page->session.Replay();
    if (!r) {
        page->session.Key(char(c));
        return;
    }
    switch (c) {
    case ' ': r->TogglePause(); break;
    case '.': r->StepForward(); break;
    case ',': r->StepBack(); break;
    case ']': r->Faster(); break;
    case '[': r->Slower(); break;
    default: return;
    }
    page->ticks = r->Position();
    page->changed = true;
}
// The replay's keys that type no character: 1 Left and 2 Right (5 s back
// and on), 3 Home, 4 End, 5 Return (the game taken over).
EMSCRIPTEN_KEEPALIVE void korvane_replay_key(int32_t key) {
    ReplayControl* r = page->session.Replay();
    if (!r) return;
    const int64_t at = r->Position(), length = r->Length();
    switch (key) {
    case 1: r->SeekBy(-ReplayControl::SeekStep); break;
    case 2: r->SeekBy(ReplayControl::SeekStep); break;
    case 3: r->SeekTo(0); break;
    case 4: r->SeekTo(r->Length()); break;
    case 5: r->TakeOver(); break;
    default: return;
    }
    // Still playing; or taken over where it was; or over, sought to its end.
    if (ReplayControl* still = page->session.Replay()) page->ticks = still->Position();
    else page->ticks = key == 5 ? at : length;
    page->changed = true;
}

// The picture as the canvas takes it: R, G, B and an opaque alpha a pixel,
// in 20 x 20 squares (those of the map, and on across the panel), each
// square's pixels compared as they are converted with what the page has:
// only the squares that changed go to the canvas, as runs along each row of
// squares (korvane_changes). A pixel 0x00RRGGBB lies in memory as B, G, R,
// 0: four at a time, one shuffle of their bytes and the alpha set.
constexpr int32_t Square = 20;
constexpr int32_t Columns = (Canvas::Width + Square - 1) / Square, Rows = Canvas::Height / Square;
static_assert(Canvas::Height % Square == 0 && Square % 4 == 0 && Canvas::Width % 4 == 2);
int32_t changes[1 + 4 * Columns * Rows];  // how many, then x, y, width, height of each

// While a replay plays, its box is drawn over a copy of the picture, never
// on Image1; with its keys when `keys`, for the replay's first moments.
EMSCRIPTEN_KEEPALIVE const uint8_t* korvane_picture(int32_t keys) {
    typedef uint8_t Bytes16 __attribute__((vector_size(16)));
    typedef uint64_t Words2 __attribute__((vector_size(16)));
    const Canvas* shown = &page->session.Picture();
    if (ReplayControl* r = page->session.Replay()) {
        page->composed = *shown;
        PaintReplayOverlay(page->composed, *r, keys != 0);
        shown = &page->composed;
    }
    const uint8_t* from = reinterpret_cast<const uint8_t*>(shown->Pixels());
    uint8_t* to = page->rgba;
    const Bytes16 opaque = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    constexpr int32_t Fours = Canvas::Width / 4;  // and two pixels more
    changes[0] = 0;
    for (int32_t row = 0; row < Rows; row++) {
        Words2 changed[Columns] = {};
        for (int32_t y = row * Square; y < (row + 1) * Square; y++) {
            const uint8_t* f = from + size_t(y) * Canvas::Width * 4;
            uint8_t* t = to + size_t(y) * Canvas::Width * 4;
            for (int32_t i = 0; i < Fours; i++) {
                Bytes16 v, old;
                std::memcpy(&v, f + 16 * i, 16);
                std::memcpy(&old, t + 16 * i, 16);
                v = __builtin_shufflevector(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15) | opaque;
                changed[i / (Square / 4)] |= reinterpret_cast<Words2>(v ^ old);
                std::memcpy(t + 16 * i, &v, 16);
            }
            for (int32_t x = 4 * Fours; x < Canvas::Width; x++) {  // the last two pixels
                uint8_t* p = t + 4 * x;
                const uint8_t* q = f + 4 * x;
                const uint8_t rgba[4] = {q[2], q[1], q[0], 255};
                if (std::memcmp(p, rgba, 4) != 0) changed[Columns - 1][0] |= 1;
                std::memcpy(p, rgba, 4);
            }
        }
        // Runs of changed squares along the row.
        for (int32_t column = 0, runFrom = -1; column <= Columns; column++) {
            const bool on = column < Columns && (changed[column][0] | changed[column][1]) != 0;
            if (on && runFrom < 0) runFrom = column;
            if (!on && runFrom >= 0) {
                int32_t* c = changes + 1 + 4 * changes[0]++;
                c[0] = runFrom * Square, c[1] = row * Square;
                c[2] = std::min(column * Square, Canvas::Width) - c[0], c[3] = Square;
                runFrom = -1;
            }
        }
    }
    return page->rgba;
}
EMSCRIPTEN_KEEPALIVE const int32_t* korvane_changes() { return changes; }

// The canvas lost what it showed: everything goes to it again.
EMSCRIPTEN_KEEPALIVE void korvane_forget_picture() { std::memset(page->rgba, 0, sizeof page->rgba); }

// The game's hash, 16 hexadecimal digits.
EMSCRIPTEN_KEEPALIVE const char* korvane_hash() {
    hash = HashText(StateHash(page->session.State()));
    return hash.c_str();
}

// What the session said since the last clear, one line a message.
EMSCRIPTEN_KEEPALIVE int32_t korvane_messages_length() {
    messages = page->messages.str();
    return int32_t(messages.size());
}
EMSCRIPTEN_KEEPALIVE const char* korvane_messages() { return messages.c_str(); }
EMSCRIPTEN_KEEPALIVE void korvane_messages_clear() { page->messages.str(""); }

// The game so far as a script of the runner, ended with its hash.
EMSCRIPTEN_KEEPALIVE int32_t korvane_recording_length() {
    script = page->recording.Script(page->session.State());
    return int32_t(script.size());
}
EMSCRIPTEN_KEEPALIVE const char* korvane_recording() { return script.c_str(); }

}  // extern "C"
