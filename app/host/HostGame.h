// The game as every host runs it, whatever the platform: the window, the
// page, and a host made for a test alike. It owns the game session, the
// routing of the mouse and the keys, the picture shown (with the replay's box
// and the assisted mode's drawings over a copy), the assisted mode, and the
// clock's rule. A host turns its own events into the calls below, asks Due
// with its clock's time, calls Tick when it is due, and puts what Frame
// gives; the lines the game tells go to the two streams it was given.
//
// The clock's rule: timer events fall due one period apart (the game's
// 50 ms, or a replay's or a steered live game's at its speed; none while a
// live game stands paused) on deadlines counted from the clock's
// start, so the game keeps its rhythm whatever a tick costs; those that fell
// due during a stall are merged into one (Caught), and the next comes on the
// same rhythm. When a replay's keys or bar changed its position or speed,
// the next timer event comes one period of the new speed after the last, or
// at once where that has passed. The time spare after a timer event passes a
// replay on ahead (in Shown), so that seeks find their states at hand, or
// carries on a long seek, so that none holds the host for more than a
// fraction of a period.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <vector>

#include "app/host/AssistedGame.h"
#include "app/host/HostInput.h"
#include "app/host/ShownPicture.h"
#include "app/session/GameSession.h"
#include "assist/Assist.h"
#include "view/Canvas.h"

// What a host tells the player of a replay's keys, after a word of its own.
inline constexpr char ReplayKeysHelp[] =
    "space pauses and resumes, . and , step a tick while paused, ] and [ play faster and slower, Left and "
    "Right go 5 s back and on, Home and End go to the start and the end, a click or drag on the bar goes "
    "there, Return plays on";

// What a host tells the player of a live game's time controls (--assist).
inline constexpr char LiveKeysHelp[] =
    "space pauses and resumes (orders may still be given), [ and ] play slower and faster, Left goes 5 s back "
    "and , a tick back while paused, Right and . go on again into what was played, Home starts a new game";

class HostGame {
public:
    // The host's clock: any steady clock's time, counted from any start.
    using Time = std::chrono::microseconds;

    // out hears the lines a host tells on its standard output (the end of
    // a replay, the assisted mode's end), err those of its errors (hash
    // lines that do not hold). The assets as TForm1 takes them.
    HostGame(ClientArea& client, std::ostream& out, std::ostream& err);
    HostGame(ClientArea& client, const PictureAssets& assets, std::ostream& out, std::ostream& err);

    // Before Start, while the host opens its window: what painting needs.
    bool LoadAssets();
    // The game's icons (its 40 x 40 images), for a window's own.
    const SpriteList& Icons() { return session_.Form().ImageList2; }
    // The two pictures a host may show (the game's, and the copy drawn
    // over), for a host that keeps their pixels in memory of its own.
    Canvas& Picture() { return session_.Form().Image1; }
    Canvas& Scratch() { return shown_.Scratch(); }

    // The clock runs from `now`: the first timer event falls due a period
    // later. A host may start it before Start, so that what it loads and
    // opens meanwhile costs the first tick nothing.
    void StartClock(Time now);
    // The game at its opening; it plays `replay` first where there is one
    // (what it has before its first tick is played at once), the recording
    // hears of every tick and event from now (null: none), and the assisted
    // mode is on with `assist`. The replay's box lists its keys for a few
    // seconds from `now`.
    void Start(std::optional<std::vector<ReplayStep>> replay, Recording* recording, bool assist, Time now);
    // Home in a live game with the time controls: the old recording is
    // closed, and this gives the new game's (null: none; the host says on
    // its streams what it made). None by default: the new game has none.
    std::function<Recording*()> NextRecording;
    // See GameSession::EndWhen.
    void EndWhen(std::function<bool()> asked) { session_.EndWhen(std::move(asked)); }
    // The game ends: the recording gets its last line.
    void Close() { session_.Close(); }

    // The mouse, in the picture's pixels (anywhere, also off the picture);
    // `held`: whether any button is still held after a move.
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y, bool held);
    void MouseUp(int32_t x, int32_t y);
    // The pointer went off the picture where the host saw it go.
    void PointerLeft() { overMap_ = false; }
    // A typed character (the game's keys are plain ASCII; a host hands on
    // nothing beyond it), and the replay's keys that type none.
    void Character(char c);
    void Key(HostInput::ReplayKey key);
    // Window pixels to picture pixels at `scale`: divided, rounding down,
    // also left of and above the picture (where a drag may go).
    static int32_t ToPicture(int32_t v, int32_t scale) {
        return v >= 0 ? v / scale : -((-v + scale - 1) / scale);
    }

    // The clock: when the next timer event falls due, and whether it has by
    // `now`.
    Time Next(Time now);
    bool Due(Time now) { return now >= Next(now); }
    // The timer event that fell due: the ticks of the replay's period while
    // it plays, those of the live game's speed with its time controls, else
    // a tick of the game; the next deadline a period on.
    void Tick();
    // After a timer event, once its work is done: deadlines that have
    // passed by `now` are merged into the next.
    void Caught(Time now);

    // What to put on the screen: the picture, and either all of it or only
    // the parts that can differ from what was put last.
    struct Frame {
        const Canvas& Picture;
        bool Whole;
        std::span<const Rect> Parts;
    };
    // Whether the picture changed since the last Frame (a tick, a seek, a
    // key of the replay's, the screen lost what it showed).
    bool FrameDue() const { return frameDue_; }
    Frame TakeFrame(Time now);
    // The frame is on the screen: a replay's end, and the assisted mode's,
    // are told now, with that picture; after a timer event, the replay is
    // passed through ahead.
    void Shown();
    // The screen lost what it showed: the next frame is whole.
    void ShowWhole() { whole_ = frameDue_ = true; }

    // The pointer's shape over the picture (always the usual one without the
    // assisted mode).
    Pointer PointerShape();

    bool Replaying() const { return session_.Replaying(); }
    // The replay while it plays (its position, a seek under way), else null.
    const ReplayControl* Replay() { return session_.Replay(); }
    int64_t Ticks() const { return session_.Ticks(); }
    const GameState& State() const { return session_.State(); }

private:
    void AfterInput();
    void NewGame();
    Time Period() const { return std::chrono::milliseconds(session_.PeriodMs()); }

    GameSession session_;
    ShownPicture shown_{session_};
    HostInput input_{session_};
    AssistedGame assisted_;
    std::ostream& out_;
    std::ostream& err_;

    Time next_{}, last_{};  // the next deadline; when the last timer event fell due
    bool rescheduled_ = false;  // a replay's key changed the rhythm since
    Time keysUntil_{};
    bool ticked_ = false;       // a timer event since the last frame was shown
    bool frameDue_ = true;
    bool whole_ = true;         // the screen shows nothing of the picture yet
    bool overMap_ = false;      // the pointer lies over the map
    std::vector<Rect> parts_;
};
