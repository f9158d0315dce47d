// The game in a web page: a game session made as the program makes it, and
// the calls the page's script (page.js) makes of it. The script owns the
// clock and the browser's events and turns them into these calls; the picture
// goes to the page as RGBA bytes, what a canvas takes.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "app/Script.h"
#include "app/UnitKorvane.h"

namespace {

// The canvas keeps its size; there is no client area to set.
class PageClientArea final : public ClientArea {
public:
    void SetClientHeight(int32_t) override {}
    void SetClientWidth(int32_t) override {}
};

struct Page {
    PageClientArea client;
    TForm1 form{client};
    std::ostringstream messages;  // what the session tells its host: hashes that parted, the replay's end
    std::unique_ptr<GameDriver> game;
    int64_t ticks = 0;  // timer events handed on
    uint8_t rgba[Canvas::Width * Canvas::Height * 4];
    char hash[17];
};
std::unique_ptr<Page> page;
std::string error, messages, recording;

}  // namespace

extern "C" {

// A new game at its opening, which first plays the script of length bytes
// at script, when there is one. Returns 0, or the length of the message
// (korvane_error) that says which line of the script is bad; the game is
// then left unmade.
EMSCRIPTEN_KEEPALIVE int32_t korvane_new(const char* script, int32_t length) {
    std::vector<ReplayStep> replay;
    error.clear();
    if (script) {
        std::istringstream in(std::string(script, size_t(length)));
        error = LoadReplay(in, replay);
        if (!error.empty()) return int32_t(error.size());
    }
    page = std::make_unique<Page>();
    page->form.LoadAssets();
    page->form.FormCreate();
    page->game = std::make_unique<GameDriver>(page->form, nullptr, std::move(replay), page->messages, page->messages);
    page->game->Start();
    return 0;
}
EMSCRIPTEN_KEEPALIVE const char* korvane_error() { return error.c_str(); }

EMSCRIPTEN_KEEPALIVE void korvane_tick() {
    page->game->Timer();
    page->ticks++;
}
EMSCRIPTEN_KEEPALIVE void korvane_shown() { page->game->Shown(); }
EMSCRIPTEN_KEEPALIVE int32_t korvane_replaying() { return page->game->Replaying(); }
EMSCRIPTEN_KEEPALIVE void korvane_down(int32_t x, int32_t y) { page->game->MouseDown(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_move(int32_t x, int32_t y) { page->game->MouseMove(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_up(int32_t x, int32_t y) { page->game->MouseUp(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_key(int32_t c) { page->game->Key(char(c)); }
EMSCRIPTEN_KEEPALIVE double korvane_ticks() { return double(page->ticks); }

// The picture as the canvas takes it: R, G, B and an opaque alpha a pixel.
EMSCRIPTEN_KEEPALIVE const uint8_t* korvane_picture() {
    const uint32_t* p = page->form.Image1.Pixels();
    uint32_t* out = reinterpret_cast<uint32_t*>(page->rgba);
    for (int i = 0; i < Canvas::Width * Canvas::Height; i++) {
        const uint32_t v = p[i];  // 0x00RRGGBB to the bytes R G B A in memory
        out[i] = 0xff000000u | (v & 0xff) << 16 | (v & 0xff00) | (v >> 16 & 0xff);
    }
    return page->rgba;
}

// The game's hash, 16 hexadecimal digits.
EMSCRIPTEN_KEEPALIVE const char* korvane_hash() {
    const std::string text = HashText(StateHash(page->form));
    std::memcpy(page->hash, text.c_str(), 17);
    return page->hash;
}

// What the session said since the last clear, one line a message.
EMSCRIPTEN_KEEPALIVE int32_t korvane_messages_length() {
    messages = page->messages.str();
    return int32_t(messages.size());
}
EMSCRIPTEN_KEEPALIVE const char* korvane_messages() { return messages.c_str(); }
EMSCRIPTEN_KEEPALIVE void korvane_messages_clear() { page->messages.str(""); }

// The game so far as a script of the runner.
EMSCRIPTEN_KEEPALIVE int32_t korvane_recording_length() { return int32_t(recording.size()); }
EMSCRIPTEN_KEEPALIVE const char* korvane_recording() { return recording.c_str(); }

}  // extern "C"
