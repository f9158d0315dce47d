// The game in a web page: the host game (app/host) and the calls the page's
// script (page.js) makes of it. The script reads the browser's clock and
// events and turns them into these calls; the picture
// goes to the page as it lies: its pixels are R, G, B, 255 in memory here
// (view/SurfaceWord.h), what a canvas takes.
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

#include "app/cli/Options.h"
#include "app/host/HostGame.h"
#include "app/session/WindowlessClientArea.h"
#include "view/Assets.h"
#include "web/TextRecording.h"

namespace {

// The sprite sheets decoded and the glyphs made once, for every game of the
// page (the one the warm-up plays too).
const PictureAssets& Assets() {
    static const PictureAssets assets;
    return assets;
}

// The page's clock (performance.now(), in milliseconds) as the game counts it.
HostGame::Time At(double ms) { return HostGame::Time(int64_t(ms * 1000)); }

struct Page {
    WindowlessClientArea client;  // the canvas keeps its size
    // The game's recording; Home in a live ?assist game begins a new one.
    std::unique_ptr<TextRecording> recording = std::make_unique<TextRecording>(KORVANE_VERSION, std::time(nullptr));
    std::ostringstream messages;  // what the game tells: hashes that parted, the replay's end, ?assist's end
    HostGame game{client, Assets(), messages, messages};
};
// A game from its opening, which plays `replay` first when there is one.
std::unique_ptr<Page> StartPage(std::optional<std::vector<ReplayStep>> replay, bool assist, double now) {
    auto p = std::make_unique<Page>();
    p->game.LoadAssets();
    p->game.StartClock(At(now));
    p->game.Start(std::move(replay), p->recording.get(), assist, At(now));
    Page* page = p.get();
    p->game.NextRecording = [page]() -> Recording* {
        page->recording = std::make_unique<TextRecording>(KORVANE_VERSION, std::time(nullptr));
        return page->recording.get();
    };
    return p;
}

std::unique_ptr<Page> page;
std::string error, messages, script, hash;
bool assisting = false;  // the page's ?assist, for every game it makes

// The box around the parts of the picture the canvas is to be given (all
// of it on the first picture and whenever the canvas lost what it showed).
// The rest of the bytes hold what the canvas shows already, so one put of
// the box shows them all, and costs the canvas less than a put of each
// part. x, y, width, height; a width of 0: nothing to put.
int32_t changes[4] = {};

}  // namespace

extern "C" {

// A new game at its opening, which first plays the script of length bytes
// at script, when there is one; the recording begins anew. Returns 0, or
// the length of the message (korvane_error) that says which line of the
// script is bad, and the game is then left as it was.
EMSCRIPTEN_KEEPALIVE int32_t korvane_new(const char* text, int32_t length, double now) {
    // No script: a live game from its opening, with no replay to be over.
    std::optional<std::vector<ReplayStep>> replay;
    if (text) {
        std::istringstream in(std::string(text, size_t(length)));
        error = LoadReplay(in, replay.emplace());
        if (!error.empty()) return int32_t(error.size());
    }
    page = StartPage(std::move(replay), assisting, now);
    return 0;
}
// A game nobody sees, played for a moment while the page waits for its
// first tick: the browser compiles the game's code as it first runs it
// (the first tick of a game waited some 8 ms for that, and a later one 3 ms),
// and so it has done that before the real game's first tick. Ticks, a drag
// over the Footmen, their order and its click, each picture painted.
EMSCRIPTEN_KEEPALIVE void korvane_warm_up() {
    auto scratch = StartPage(std::nullopt, false, 0);
    HostGame& g = scratch->game;
    auto play = [&g](int32_t ticks) {
        for (int32_t i = 0; i < ticks; i++) {
            g.Tick();
            g.TakeFrame(HostGame::Time{});
            g.Shown();
        }
    };
    play(20);
    g.MouseDown(2, 3);
    g.MouseMove(335, 15, true);
    g.MouseUp(335, 15);
    play(2);
    g.Character('m');
    g.MouseDown(170, 130);
    g.MouseUp(170, 130);
    play(20);
}
// ?assist: the games made from now on show what the assisted mode adds.
EMSCRIPTEN_KEEPALIVE void korvane_assist(int32_t on) { assisting = on != 0; }
EMSCRIPTEN_KEEPALIVE const char* korvane_error() { return error.c_str(); }
// ?scale as the window's --scale takes it: 1 to 8, 0 for auto, or -1 with
// the refusal in korvane_error, after the word "scale".
EMSCRIPTEN_KEEPALIVE int32_t korvane_scale(const char* text, int32_t length) {
    error.clear();
    const int32_t scale = ReadScale(std::string_view(text, size_t(length)), error);
    if (scale < 0) error = "scale " + error;
    return scale;
}
// What the page tells of a replay's keys, after a word of its own.
EMSCRIPTEN_KEEPALIVE const char* korvane_keys_help() { return ReplayKeysHelp; }

// The clock (HostGame): it runs from now, as when the page shows again;
// when the next timer event falls due; whether it has.
EMSCRIPTEN_KEEPALIVE void korvane_start_clock(double now) { page->game.StartClock(At(now)); }
EMSCRIPTEN_KEEPALIVE double korvane_next(double now) { return double(page->game.Next(At(now)).count()) / 1000; }
EMSCRIPTEN_KEEPALIVE int32_t korvane_due(double now) { return page->game.Due(At(now)); }
// The timer event that fell due; then, its work done, the deadlines passed
// by now merged into the next.
EMSCRIPTEN_KEEPALIVE void korvane_tick() { page->game.Tick(); }
EMSCRIPTEN_KEEPALIVE void korvane_caught(double now) { page->game.Caught(At(now)); }
EMSCRIPTEN_KEEPALIVE double korvane_ticks() { return double(page->game.Ticks()); }
EMSCRIPTEN_KEEPALIVE int32_t korvane_replaying() { return page->game.Replaying(); }

// The mouse in picture pixels; buttons: those held after a move.
EMSCRIPTEN_KEEPALIVE void korvane_down(int32_t x, int32_t y) { page->game.MouseDown(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_move(int32_t x, int32_t y, int32_t buttons) {
    page->game.MouseMove(x, y, buttons != 0);
}
EMSCRIPTEN_KEEPALIVE void korvane_up(int32_t x, int32_t y) { page->game.MouseUp(x, y); }
// A typed character: the game's, or while a replay plays, one of its five.
EMSCRIPTEN_KEEPALIVE void korvane_key(int32_t c) { page->game.Character(char(c)); }
// The replay's keys that type no character, in HostInput::ReplayKey's order
// from 0: Left and Right (5 s back and on), Home, End, Return (play on);
// with ?assist, Left, Right and Home are also the live game's.
EMSCRIPTEN_KEEPALIVE void korvane_replay_key(int32_t key) {
    if (key >= 0 && key <= int32_t(HostInput::ReplayKey::TakeOver)) page->game.Key(HostInput::ReplayKey(key));
}

// The pointer over the canvas as the armed order asks for it: 0 the usual
// one, 1 a move's, 2 an attack's; always 0 without ?assist. The page hears
// the pointer's moves all over it, so one off the canvas is off the map.
EMSCRIPTEN_KEEPALIVE int32_t korvane_pointer() { return int32_t(page->game.PointerShape()); }

// Whether the picture changed since it was last put.
EMSCRIPTEN_KEEPALIVE int32_t korvane_frame_due() { return page->game.FrameDue(); }
// The picture to put, and korvane_changes the box of its parts to put.
EMSCRIPTEN_KEEPALIVE const uint8_t* korvane_picture(double now) {
    const HostGame::Frame frame = page->game.TakeFrame(At(now));
    Rect box;
    if (frame.Whole) box = SurfaceRect;
    else
        for (const Rect& part : frame.Parts) box = Union(box, Intersection(part, SurfaceRect));
    if (box.Empty()) box = {};
    changes[0] = box.Left, changes[1] = box.Top, changes[2] = box.Right - box.Left, changes[3] = box.Bottom - box.Top;
    return reinterpret_cast<const uint8_t*>(frame.Picture.Pixels());
}
EMSCRIPTEN_KEEPALIVE const int32_t* korvane_changes() { return changes; }
// The picture is on the canvas: the end of a replay and ?assist's end of the
// game, when it shows them, are told now, with it.
EMSCRIPTEN_KEEPALIVE void korvane_shown() { page->game.Shown(); }
// The canvas lost what it showed: all of the next picture goes to it.
EMSCRIPTEN_KEEPALIVE void korvane_forget_picture() { page->game.ShowWhole(); }

// The game's hash, 16 hexadecimal digits.
EMSCRIPTEN_KEEPALIVE const char* korvane_hash() {
    hash = HashText(StateHash(page->game.State()));
    return hash.c_str();
}

// What the game told since the last clear, one line a message.
EMSCRIPTEN_KEEPALIVE int32_t korvane_messages_length() {
    messages = page->messages.str();
    return int32_t(messages.size());
}
EMSCRIPTEN_KEEPALIVE const char* korvane_messages() { return messages.c_str(); }
EMSCRIPTEN_KEEPALIVE void korvane_messages_clear() { page->messages.str(""); }

// The game so far as a script of the runner, ended with its hash.
EMSCRIPTEN_KEEPALIVE int32_t korvane_recording_length() {
    script = page->recording->Script(page->game.State());
    return int32_t(script.size());
}
EMSCRIPTEN_KEEPALIVE const char* korvane_recording() { return script.c_str(); }

}  // extern "C"
