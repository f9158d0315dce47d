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
#include <sstream>
#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "app/session/WindowlessClientArea.h"
#include "web/TextRecording.h"

namespace {

struct Page {
    WindowlessClientArea client;  // the canvas keeps its size
    GameSession session{client};
    TextRecording recording{KORVANE_VERSION, std::time(nullptr)};
    std::ostringstream messages;  // what the session tells its host: hashes that parted, the replay's end
    uint8_t rgba[Canvas::Width * Canvas::Height * 4];
};
std::unique_ptr<Page> page;
std::string error, messages, script, hash;

}  // namespace

extern "C" {

// A new game at its opening, which first plays the script of length bytes
// at script, when there is one; the recording begins anew. Returns 0, or
// the length of the message (korvane_error) that says which line of the
// script is bad, and the game is then left as it was.
EMSCRIPTEN_KEEPALIVE int32_t korvane_new(const char* text, int32_t length) {
    std::vector<ReplayStep> replay;
    if (text) {
        std::istringstream in(std::string(text, size_t(length)));
        error = LoadReplay(in, replay);
        if (!error.empty()) return int32_t(error.size());
    }
    page = std::make_unique<Page>();
    page->session.Form().LoadAssets();
    page->session.Create();
    page->session.Start(std::move(replay), &page->recording, page->messages, page->messages);
    return 0;
}
EMSCRIPTEN_KEEPALIVE const char* korvane_error() { return error.c_str(); }

EMSCRIPTEN_KEEPALIVE void korvane_tick() { page->session.Tick(); }
EMSCRIPTEN_KEEPALIVE void korvane_shown() { page->session.Shown(); }
EMSCRIPTEN_KEEPALIVE int32_t korvane_replaying() { return page->session.Replaying(); }
EMSCRIPTEN_KEEPALIVE double korvane_ticks() { return double(page->session.Ticks()); }
EMSCRIPTEN_KEEPALIVE void korvane_down(int32_t x, int32_t y) { page->session.MouseDown(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_move(int32_t x, int32_t y) { page->session.MouseMove(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_up(int32_t x, int32_t y) { page->session.MouseUp(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_key(int32_t c) { page->session.Key(char(c)); }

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

EMSCRIPTEN_KEEPALIVE const uint8_t* korvane_picture() {
    typedef uint8_t Bytes16 __attribute__((vector_size(16)));
    typedef uint64_t Words2 __attribute__((vector_size(16)));
    const uint8_t* from = reinterpret_cast<const uint8_t*>(page->session.Picture().Pixels());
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
