// The game in a web page: the main window made as the program makes it, and
// the calls the page's script (page.js) makes of it. The script owns the
// clock and the browser's events and turns them into these calls; the picture
// goes to the page as RGBA bytes, what a canvas takes.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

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
    uint8_t rgba[Canvas::Width * Canvas::Height * 4];
    char hash[17];
};
Page* page = nullptr;

}  // namespace

extern "C" {

// The game as it starts; the first tick comes 50 ms later.
EMSCRIPTEN_KEEPALIVE void korvane_start() {
    page = new Page;
    page->form.LoadAssets();
    page->form.FormCreate();
}

EMSCRIPTEN_KEEPALIVE void korvane_timer() { page->form.Timer1Timer(); }
EMSCRIPTEN_KEEPALIVE void korvane_down(int32_t x, int32_t y) { page->form.Image1MouseDown(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_move(int32_t x, int32_t y) { page->form.Image1MouseMove(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_up(int32_t x, int32_t y) { page->form.Image1MouseUp(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_key(int32_t c) { page->form.FormKeyPress(char(c)); }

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

// The game's hash, 16 hexadecimal digits and a zero byte.
EMSCRIPTEN_KEEPALIVE const char* korvane_hash() {
    const std::string text = HashText(StateHash(page->form));
    std::memcpy(page->hash, text.c_str(), 17);
    return page->hash;
}

}  // extern "C"
