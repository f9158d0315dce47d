// korvane: the game in its window. The SDL2 host around a game session: read
// the options, create the host game and the window, loading what painting
// needs while the first tick is still to come, then one loop on this one
// thread that waits for the next deadline (every 50 ms, or a replay's period
// at its speed) or an event, hands every event to the host game, runs the
// tick when it falls due and presents the picture; quit when the window is
// closed.
#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Options.h"
#include "app/cli/Platform.h"
#include "app/record/GameFiles.h"
#include "app/record/Recorder.h"
#include "app/host/HostGame.h"
#include "app/sdl/EndSignals.h"
#include "app/sdl/Platform.h"
#include "app/sdl/Pointers.h"
#include "app/sdl/Presenter.h"
#include "app/sdl/Window.h"
#include "app/sdl/XDisplay.h"

namespace {

// The signals that end a game (app/sdl/Platform.h) end it as the close
// does, its recording closed; the loop looks for them between events, and a
// replay's long runs ask for them as they go, so they take effect whatever
// is queued.
volatile sig_atomic_t EndAsked = 0;

void AskEnd() {
    EndAsked = 1;
    EndNowWhileOpening();
}

// In the middle of a replay's long run: whether the game is to end, by a
// signal or by the close (which comes as an event, so the events are read
// into SDL's queue to see it; they are handled after the run).
bool EndComing() {
    if (EndAsked) return true;
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

// Everything that reaches the game between ticks comes through here, in
// window pixels, handed on in the picture's.
struct Dispatch {
    HostGame& Game;
    int32_t Scale;

    int32_t P(int32_t v) const { return HostGame::ToPicture(v, Scale); }
    // The characters as typed, in UTF-8. The keys of the game are plain
    // letters; a character beyond ASCII can match none of them.
    void Text(const char* text) {
        for (const char* c = text; *c; c++)
            if (static_cast<unsigned char>(*c) < 0x80) Game.Character(*c);
    }
    // The keys that type no character: the replay's seeks and its take-over.
    void Key(SDL_Keycode key) {
        switch (key) {
        case SDLK_LEFT: Game.Key(HostInput::ReplayKey::Back); break;
        case SDLK_RIGHT: Game.Key(HostInput::ReplayKey::On); break;
        case SDLK_HOME: Game.Key(HostInput::ReplayKey::Start); break;
        case SDLK_END: Game.Key(HostInput::ReplayKey::End); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Game.Key(HostInput::ReplayKey::TakeOver); break;
        default: break;
        }
    }
};

// The host's clock, as the game counts it.
HostGame::Time Now() {
    return std::chrono::duration_cast<HostGame::Time>(std::chrono::steady_clock::now().time_since_epoch());
}

// The frame the game has to show, put in the window and reported shown.
void Show(HostGame& game, Presenter& presenter) {
    const HostGame::Frame frame = game.TakeFrame(Now());
    presenter.Present(frame.Picture, frame.Whole, frame.Parts);
    game.Shown();
}

// Until the deadline (`now` is before it): waits for the first event, in whole milliseconds
// rounded up so that it never wakes just before it, then takes the events
// that came, handing each on, but never past the deadline. False when the
// window was closed or an end was asked for.
bool DispatchEvents(HostGame::Time now, HostGame::Time next, Dispatch& to, Presenter& presenter,
                    Pointers& pointers) {
    HostGame& game = to.Game;
    const int64_t left = std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, int(left))) return !EndAsked;
    do {
        switch (e.type) {
        case SDL_QUIT:  // the window manager closed the window, or a signal came
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // The window system lost what the window showed.
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: game.ShowWhole(); break;
            case SDL_WINDOWEVENT_LEAVE: game.PointerLeft(); break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN: game.MouseDown(to.P(e.button.x), to.P(e.button.y)); break;
        case SDL_MOUSEMOTION: game.MouseMove(to.P(e.motion.x), to.P(e.motion.y), e.motion.state != 0); break;
        case SDL_MOUSEBUTTONUP: game.MouseUp(to.P(e.button.x), to.P(e.button.y)); break;
        case SDL_TEXTINPUT: to.Text(e.text.text); break;
        case SDL_KEYDOWN: to.Key(e.key.keysym.sym); break;
        default: break;
        }
    } while (!EndAsked && Now() < next && SDL_PollEvent(&e));
    // Once for all the events that came together (a window dragged across
    // sends many exposes).
    if (game.FrameDue()) Show(game, presenter);
    pointers.Show(game.PointerShape());
    return !EndAsked;
}

}  // namespace

int main(int argc, char** argv) {
    BinaryStandardStreams();
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "korvane: %s\n", error.c_str());
        return 2;
    }
    if (options.Help || options.Version) {
        std::fputs(options.Help ? Usage() : VersionText(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
        std::fputs("korvane: cannot write the output\n", stderr);
        return 1;
    }
    CatchEndSignals(AskEnd);
    // The replay is read and the recording made before any window opens.
    Recorder recorder(std::cerr);
    std::vector<ReplayStep> replay;
    if (std::optional<int> status =
            PrepareGame(options.Record, options.Replay, recorder, replay, std::cerr, [] { return !EndAsked; }))
        return *status;
    DiscardUnlessPlayed unplayed{recorder};
    SayRecordingName(recorder, std::cout);
    // Should the display go before the game starts, the recording goes too.
    SayLastWordsOnLostXConnection([](void* r) { static_cast<Recorder*>(r)->Discard(); }, &recorder);

    // The game is made first, and its clock runs from then: the sheets
    // (decoded as the main window is made) and the font are loaded, and the
    // display is opened and the window mapped, while the first tick is
    // still to come, so that it paints at once and no tick ever waits for
    // them (see HostGame for the clock's rule).
    WindowClientArea client;
    HostGame game(client, std::cout, std::cerr);
    game.StartClock(Now());
    game.LoadAssets();
    HostWindow window;
    {
        // The file the recorder made, also the one it named in DIR/.
        OpeningWindow opening(recorder.Recording() ? recorder.Path().c_str() : nullptr);
        if (EndAsked) return 0;  // an end asked before now: the handler only noted it
        if (std::optional<int> status = OpenWindow(options, game.Icons(), window)) return *status;
    }
    client.Attach(window.window, window.scale);
    if (EndAsked) return 0;

    game.EndWhen(EndComing);
    // Home in a live game with --assist: the new game to a new file.
    std::unique_ptr<Recorder> nextRecorder;
    if (recorder.Recording())
        game.NextRecording = [&]() -> Recording* {
            auto r = std::make_unique<Recorder>(std::cerr);
            if (!RecordNextGame(options.Record, *r, std::cout, std::cerr)) return nullptr;
            nextRecorder = std::move(r);
            return nextRecorder.get();
        };
    game.Start(options.Replay.empty() ? std::nullopt : std::optional(std::move(replay)),
               recorder.Recording() ? &recorder : nullptr, options.Assist, Now());
    unplayed.played = true;
    SayLastWordsOnLostXConnection([](void* g) { static_cast<HostGame*>(g)->Close(); }, &game);
    if (game.Replaying()) std::cout << "korvane: the replay's keys: " << ReplayKeysHelp << std::endl;
    Presenter presenter(window.window, window.scale);
    Pointers pointers(options.Assist);
    presenter.PaintInPlace(game.Picture(), game.Scratch());
    Show(game, presenter);

    Dispatch to{game, window.scale};
    while (!EndAsked) {
        if (game.Due(Now())) {
            // What the held notices say is known before the tick: the
            // client area it restores is the one the window has.
            if (window.xdisplay && ReleaseHeldNotices(window.xdisplay)) SDL_PumpEvents();
            game.Tick();
            window.placer->Settle(window.window);
            if (game.FrameDue()) Show(game, presenter);
            pointers.Show(game.PointerShape());
            game.Caught(Now());
        }
        const HostGame::Time now = Now();
        if (!DispatchEvents(now, game.Next(now), to, presenter, pointers)) break;
    }
    // The game ends at once (closed, or by a signal), and its window goes
    // with its connection to the display; a recording gets its last line.
    game.Close();
    return 0;
}
