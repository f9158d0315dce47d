// The game in a web page: a game session made as the program makes it, and
// the calls the page's script (page.js) makes of it. The script owns the
// clock and the browser's events and turns them into these calls; the picture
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

#include "app/host/AssistedGame.h"
#include "app/host/ShownPicture.h"
#include "app/session/GameSession.h"
#include "app/session/HostInput.h"
#include "app/session/ReplayControl.h"
#include "app/session/WindowlessClientArea.h"
#include "assist/Assist.h"
#include "view/Assets.h"
#include "view/MapView.h"
#include "web/TextRecording.h"

namespace {

// The sprite sheets decoded and the glyphs made once, for every game of the
// page (the one the warm-up plays too).
const PictureAssets& Assets() {
    static const PictureAssets assets;
    return assets;
}

struct Page {
    WindowlessClientArea client;  // the canvas keeps its size
    GameSession session{client, Assets()};
    TextRecording recording{KORVANE_VERSION, std::time(nullptr)};
    std::ostringstream messages;  // what the session tells its host: hashes that parted, the replay's end
    ShownPicture picture{session};  // with the replay's box and ?assist's drawings over a copy
    bool whole = true;              // the canvas shows nothing of it yet

    HostInput input{session};  // the mouse and the keys, as the window has them

    // ?assist: what the assisted mode adds, as the window shows it with
    // --assist; nothing of it without.
    AssistedGame assisted;
    bool overMap = false;  // the pointer lies over the map
};
// A game from its opening, which plays `replay` first when there is one.
std::unique_ptr<Page> StartPage(std::optional<std::vector<ReplayStep>> replay) {
    auto p = std::make_unique<Page>();
    p->session.Form().LoadAssets();
    p->session.Create();
    p->session.Start(std::move(replay), &p->recording, p->messages, p->messages);
    return p;
}

std::unique_ptr<Page> page;
std::string error, messages, script, hash;
bool assisting = false;  // the page's ?assist, for every game it makes

// The box around the parts of the picture the canvas is to be given: where
// the painter says the picture changed (and the replay's box while it is
// there, and once more when it has gone), as the window's presenter sends
// them; all of it on the first picture and whenever the canvas lost what it
// showed. The rest of the bytes hold what the canvas shows already, so one
// put of the box shows them all, and costs the canvas less than a put of
// each part. x, y, width, height; a width of 0: nothing to put.
int32_t changes[4] = {};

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
    page = StartPage(std::move(replay));
    if (assisting) page->assisted.Start(page->session, page->picture, page->input);
    return 0;
}
// A game nobody sees, played for a moment while the page waits for its
// first tick: the browser compiles the game's code as it first runs it
// (the first tick of a game waited some 8 ms for that, and a later one 3 ms),
// and so it has done that before the real game's first tick. Ticks, a drag
// over the Footmen, their order and its click, each picture painted.
EMSCRIPTEN_KEEPALIVE void korvane_warm_up() {
    auto scratch = StartPage(std::nullopt);
    GameSession& s = scratch->session;
    auto play = [&s](int32_t ticks) {
        for (int32_t i = 0; i < ticks; i++) {
            s.Tick();
            s.Picture();
            s.Shown();
        }
    };
    play(20);
    s.MouseDown(2, 3);
    s.MouseMove(335, 15);
    s.MouseUp(335, 15);
    play(2);
    s.Key('m');
    s.MouseDown(170, 130);
    s.MouseUp(170, 130);
    play(20);
}
// ?assist: the games made from now on show what the assisted mode adds.
EMSCRIPTEN_KEEPALIVE void korvane_assist(int32_t on) { assisting = on != 0; }
EMSCRIPTEN_KEEPALIVE const char* korvane_error() { return error.c_str(); }

// One timer event, every korvane_period() milliseconds.
EMSCRIPTEN_KEEPALIVE void korvane_tick() {
    Page& p = *page;
    p.session.Tick();
    p.assisted.Ticked(p.session);
}
EMSCRIPTEN_KEEPALIVE double korvane_ticks() { return double(page->session.Ticks()); }
EMSCRIPTEN_KEEPALIVE int32_t korvane_period() { return page->session.PeriodMs(); }
// The picture is on the canvas: the end of a replay and ?assist's end of the
// game, when it shows them, are told now, with it. After a timer event
// (`ticked`) there is time to spare until the next, in which a replay is
// passed through ahead, so that seeks find their states at hand.
EMSCRIPTEN_KEEPALIVE void korvane_shown(int32_t ticked) {
    page->session.Shown();
    if (std::string line; page->assisted.TakeEndLine(line)) page->messages << "korvane: " << line << '\n';
    if (ReplayControl* r = page->session.Replay(); r && ticked) r->WorkAhead(ReplayControl::AheadPerPeriod);
}
EMSCRIPTEN_KEEPALIVE int32_t korvane_replaying() { return page->session.Replaying(); }
// The replay's keys or bar moved its position or changed its speed since
// the last call: the next timer event comes one period of the new speed
// after the last.
EMSCRIPTEN_KEEPALIVE int32_t korvane_changed() {
    if (!page->input.Changed) return 0;
    page->input.Changed = false;
    page->assisted.Sought(page->session);
    return 1;
}

// The mouse in picture pixels; buttons: those held after a move.
EMSCRIPTEN_KEEPALIVE void korvane_down(int32_t x, int32_t y) { page->input.MouseDown(x, y); }
EMSCRIPTEN_KEEPALIVE void korvane_move(int32_t x, int32_t y, int32_t buttons) {
    page->overMap = x >= 0 && x < MapPixels && y >= 0 && y < MapPixels;
    page->input.MouseMove(x, y, buttons != 0);
}
EMSCRIPTEN_KEEPALIVE void korvane_up(int32_t x, int32_t y) { page->input.MouseUp(x, y); }

// A typed character: the game's, or while a replay plays, one of its five.
EMSCRIPTEN_KEEPALIVE void korvane_key(int32_t c) { page->input.Character(char(c)); }
// The replay's keys that type no character: 1 Left and 2 Right (5 s back
// and on), 3 Home, 4 End, 5 Return (the game taken over).
EMSCRIPTEN_KEEPALIVE void korvane_replay_key(int32_t key) {
    static constexpr HostInput::ReplayKey Keys[] = {HostInput::ReplayKey::Back, HostInput::ReplayKey::On,
                                                    HostInput::ReplayKey::Start, HostInput::ReplayKey::End,
                                                    HostInput::ReplayKey::TakeOver};
    if (key >= 1 && key <= 5) page->input.Key(Keys[key - 1]);
}

// The pointer over the canvas as the armed order asks for it: 0 the usual
// one, 1 a move's, 2 an attack's; always 0 without ?assist. The page hears
// the pointer's moves all over it, so one off the canvas is off the map.
EMSCRIPTEN_KEEPALIVE int32_t korvane_pointer() {
    return page->assisted.On() ? int32_t(PointerOf(page->session.Form().world, page->overMap)) : 0;
}

// The picture to put (ShownPicture: the replay's box, with its keys when
// `keys`, for the replay's first moments, and ?assist's drawings over a copy
// of it), and korvane_changes the box of its parts to put.
EMSCRIPTEN_KEEPALIVE const uint8_t* korvane_picture(int32_t keys) {
    Page& p = *page;
    const Canvas& shown = p.picture.Compose(keys != 0);
    Painter& painter = p.session.Form().painter;
    Rect box;
    if (p.whole) {
        box = SurfaceRect;
        p.whole = false;
    } else {
        for (const Rect& part : painter.Changes()) box = Union(box, Intersection(part, SurfaceRect));
        for (const Rect& part : p.picture.Over()) box = Union(box, Intersection(part, SurfaceRect));
    }
    painter.ClearChanges();
    if (box.Empty()) box = {};
    changes[0] = box.Left, changes[1] = box.Top, changes[2] = box.Right - box.Left, changes[3] = box.Bottom - box.Top;
    return reinterpret_cast<const uint8_t*>(shown.Pixels());
}
EMSCRIPTEN_KEEPALIVE const int32_t* korvane_changes() { return changes; }

// The canvas lost what it showed: all of the next picture goes to it.
EMSCRIPTEN_KEEPALIVE void korvane_forget_picture() { page->whole = true; }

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
