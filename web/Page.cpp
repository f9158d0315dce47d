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

#include "app/host/ShownPicture.h"
#include "app/session/GameSession.h"
#include "app/session/HostInput.h"
#include "app/session/ReplayControl.h"
#include "app/session/WindowlessClientArea.h"
#include "assist/Assist.h"
#include "web/TextRecording.h"

namespace {

struct Page {
    WindowlessClientArea client;  // the canvas keeps its size
    GameSession session{client};
    TextRecording recording{KORVANE_VERSION, std::time(nullptr)};
    std::ostringstream messages;  // what the session tells its host: hashes that parted, the replay's end
    ShownPicture picture{session};  // with the replay's box and ?assist's drawings over a copy
    bool whole = true;              // the canvas shows nothing of it yet

    HostInput input{session};  // the mouse and the keys, as the window has them

    // ?assist: what the assisted mode adds (assist/Assist.h), as the window
    // shows it with --assist; nothing of it without.
    AssistWatch watch;
    bool overMap = false;  // the pointer lies over the map

    // A look at the game after its ticks or a seek: the end, when one side
    // is gone, is told once the picture shows it.
    void Look() {
        if (assist) watch.Look(session.Form().world, session.Ticks());
    }
    bool assist = false;
};
std::unique_ptr<Page> page;
std::string error, messages, script, hash;
bool assisted = false;  // the page's ?assist, for every game it makes

// The parts of the picture the canvas is to be given: where the painter
// says the picture changed (and the replay's box while it is there, and once
// more when it has gone), as the window's presenter sends them; all of it on
// the first picture and whenever the canvas lost what it showed.
// korvane_changes lists them.
std::vector<int32_t> changes{0};  // how many, then x, y, width, height of each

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
    if (assisted) {
        Page& p = *page;
        p.assist = true;
        p.session.Form().UseEnemyImages(RedSoldiers(p.session.Form().ImageList1));
        p.picture.Watch = &p.watch;
        p.input.OnPress = [&p](int32_t x, int32_t y) { p.watch.Marks.Press(p.session.Form().world, x, y); };
        p.Look();
    }
    return 0;
}
// A game nobody sees, played for a moment while the page waits for its
// first tick: the browser compiles the game's code as it first runs it
// (the first tick of a game waited some 8 ms for that, and a later one 3 ms),
// and so it has done that before the real game's first tick. Ticks, a drag
// over the Footmen, their order and its click, each picture painted.
EMSCRIPTEN_KEEPALIVE void korvane_warm_up() {
    auto scratch = std::make_unique<Page>();
    GameSession& s = scratch->session;
    s.Form().LoadAssets();
    s.Create();
    s.Start(std::nullopt, &scratch->recording, scratch->messages, scratch->messages);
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
EMSCRIPTEN_KEEPALIVE void korvane_assist(int32_t on) { assisted = on != 0; }
EMSCRIPTEN_KEEPALIVE const char* korvane_error() { return error.c_str(); }

// One timer event, every korvane_period() milliseconds.
EMSCRIPTEN_KEEPALIVE void korvane_tick() {
    Page& p = *page;
    p.session.Tick();
    if (p.assist) p.watch.Ticked(p.session.Form().world, p.session.Ticks());
}
EMSCRIPTEN_KEEPALIVE double korvane_ticks() { return double(page->session.Ticks()); }
EMSCRIPTEN_KEEPALIVE int32_t korvane_period() { return page->session.PeriodMs(); }
// The picture is on the canvas: the end of a replay and ?assist's end of the
// game, when it shows them, are told now, with it. After a timer event
// (`ticked`) there is time to spare until the next, in which a replay is
// passed through ahead, so that seeks find their states at hand.
EMSCRIPTEN_KEEPALIVE void korvane_shown(int32_t ticked) {
    page->session.Shown();
    if (std::string line; page->watch.TakeEndLine(line)) page->messages << "korvane: " << line << '\n';
    if (ReplayControl* r = page->session.Replay(); r && ticked) r->WorkAhead(ReplayControl::AheadPerPeriod);
}
EMSCRIPTEN_KEEPALIVE int32_t korvane_replaying() { return page->session.Replaying(); }
// The replay's keys or bar moved its position or changed its speed since
// the last call: the next timer event comes one period of the new speed
// after the last.
EMSCRIPTEN_KEEPALIVE int32_t korvane_changed() {
    if (!page->input.Changed) return 0;
    page->input.Changed = false;
    page->Look();  // a replay sought back starts the count of the fallen over there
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
    return page->assist ? int32_t(PointerOf(page->session.Form().world, page->overMap)) : 0;
}

// The picture to put (ShownPicture: the replay's box, with its keys when
// `keys`, for the replay's first moments, and ?assist's drawings over a copy
// of it), and korvane_changes its parts.
EMSCRIPTEN_KEEPALIVE const uint8_t* korvane_picture(int32_t keys) {
    Page& p = *page;
    const Canvas& shown = p.picture.Compose(keys != 0);
    Painter& painter = p.session.Form().painter;
    changes.assign(1, 0);
    auto put = [&](const Rect& part) {
        const Rect on{std::max(part.Left, 0), std::max(part.Top, 0), std::min(part.Right, Canvas::Width),
                      std::min(part.Bottom, Canvas::Height)};
        if (on.Empty()) return;
        changes[0]++;
        changes.insert(changes.end(), {on.Left, on.Top, on.Right - on.Left, on.Bottom - on.Top});
    };
    if (p.whole) {
        put(Rect{0, 0, Canvas::Width, Canvas::Height});
        p.whole = false;
    } else {
        for (const Rect& part : painter.Changes()) put(part);
        for (const Rect& part : p.picture.Over()) put(part);
    }
    painter.ClearChanges();
    return reinterpret_cast<const uint8_t*>(shown.Pixels());
}
EMSCRIPTEN_KEEPALIVE const int32_t* korvane_changes() { return changes.data(); }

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
