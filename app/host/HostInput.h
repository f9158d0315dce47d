// The mouse and the keys as every host hands them to the game, in picture
// pixels: a press counts where it lands on the picture, and from then on the
// picture follows the pointer wherever it goes, until the last button held
// comes up. While a replay plays, a press on its bar, and the moves and the
// release after it, are the bar's alone (even should the replay end on the
// way), and five typed characters and the keys that type none are the
// replay's. In a live game with its time controls (--assist), space, `[`,
// `]`, `,`, `.`, Left, Right and Home are those controls': keys the game
// itself ignores; while such a game has gone back, the pointer's moves with
// no button held wait for the next press or key, so that Right and `.` can
// still go forward. Everything else goes on to the session, which records it or,
// while a replay plays, drops it.
#pragma once

#include <cstdint>
#include <functional>

#include "app/session/GameSession.h"

class HostInput {
public:
    explicit HostInput(GameSession& game) : game_(game) {}

    // Told of each press of the player's before the game has it: not a
    // replay's time, not one on its bar. None by default.
    std::function<void(int32_t x, int32_t y)> OnPress;

    void MouseDown(int32_t x, int32_t y);
    // `held`: whether any button is still held (none: a release that went
    // where the host did not see it).
    void MouseMove(int32_t x, int32_t y, bool held);
    void MouseUp(int32_t x, int32_t y);
    // A typed character: the game's, or while a replay plays, one of its five.
    void Character(char c);
    // The replay's keys that type no character.
    enum class ReplayKey { Back, On, Start, End, TakeOver };
    void Key(ReplayKey key);

    // Home in a live game with its time controls: a new game is asked for
    // (the host game makes it, with its recording).
    std::function<void()> OnNewGame;

    // The replay's position or speed, or the live game's, changed since the
    // host last cleared it.
    bool Changed = false;

private:
    void Seek(ReplayControl& r, int32_t x);
    bool LiveAhead();
    void SendHeldMove();

    GameSession& game_;
    int32_t buttonsHeld_ = 0;
    bool onBar_ = false;  // a press on the replay's bar, held: the position follows the pointer
    // A live game gone back keeps what was played after it until a new event
    // replaces it; the pointer merely passing over the picture is not one yet.
    // Its last place reaches the game just before the next press or key.
    bool moveHeld_ = false;
    int32_t heldX_ = 0, heldY_ = 0;
};
