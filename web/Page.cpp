// The game in a web page: a game session made as the program makes it, and
// the calls the page's script (page.js) makes of it. The script owns the
// clock and the browser's events and turns them into these calls; the picture
// goes to the page as RGBA bytes, what a canvas takes.
#include <emscripten/emscripten.h>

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

// The picture as the canvas takes it: R, G, B and an opaque alpha a pixel.
// A pixel 0x00RRGGBB lies in memory as B, G, R, 0: four at a time, one
// shuffle of their bytes and the alpha set.
EMSCRIPTEN_KEEPALIVE const uint8_t* korvane_picture() {
    typedef uint8_t Bytes16 __attribute__((vector_size(16)));
    static_assert(Canvas::Width * Canvas::Height % 4 == 0);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(page->session.Picture().Pixels());
    const Bytes16 opaque = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    for (size_t i = 0; i < size_t(Canvas::Width) * Canvas::Height * 4; i += 16) {
        Bytes16 v;
        std::memcpy(&v, p + i, 16);
        v = __builtin_shufflevector(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15) | opaque;
        std::memcpy(page->rgba + i, &v, 16);
    }
    return page->rgba;
}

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
