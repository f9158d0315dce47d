// A host of the game with no window and no clock of its own: its time is a
// number the test moves on, its screen a copy of the picture that only the
// parts each frame gives are put on, and what the game tells is kept. It
// runs the game as the window and the page do: events in, the timer events
// as they fall due, each frame put and then reported shown.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/HostGame.h"
#include "app/session/WindowlessClientArea.h"
#include "tests/Fixture.h"

class TestHost {
public:
    using ms = std::chrono::milliseconds;

    WindowlessClientArea client;
    std::ostringstream out, err;  // the lines told on stdout and stderr
    HostGame game{client, TestAssets(), out, err};
    HostGame::Time now{};
    std::vector<uint32_t> screen = std::vector<uint32_t>(size_t(Canvas::Width) * Canvas::Height);
    int64_t frames = 0;

    // The game from its opening at time 0, playing `script` first where
    // there is one; its first frame put.
    explicit TestHost(const std::optional<std::string>& script = std::nullopt, bool assist = false,
                      Recording* recording = nullptr) {
        std::optional<std::vector<ReplayStep>> replay;
        if (script) {
            std::istringstream in(*script);
            EXPECT_EQ(LoadReplay(in, replay.emplace()), "");
        }
        game.StartClock(now);
        game.Start(std::move(replay), recording, assist, now);
        Put();
    }

    // Time passes by `span`, the host running the timer events as they fall
    // due, each at its deadline.
    void Wait(HostGame::Time span) {
        const HostGame::Time until = now + span;
        for (HostGame::Time next = game.Next(now); next <= until; next = game.Next(now)) {
            now = std::max(now, next);
            RunDue();
        }
        now = until;
    }
    void Wait(ms span) { Wait(HostGame::Time(span)); }
    // Time passes by `span` with the host held up (nothing runs), then it
    // runs what fell due.
    void Stall(ms span) {
        now += span;
        RunDue();
    }

    // The player's events, in picture pixels, each followed by the frame
    // where the game has one to put.
    void Down(int32_t x, int32_t y) { game.MouseDown(x, y), Update(); }
    void Move(int32_t x, int32_t y, bool held = true) { game.MouseMove(x, y, held), Update(); }
    void Up(int32_t x, int32_t y) { game.MouseUp(x, y), Update(); }
    void Click(int32_t x, int32_t y) { Down(x, y), Up(x, y); }
    void Type(char c) { game.Character(c), Update(); }
    void Key(HostInput::ReplayKey k) { game.Key(k), Update(); }

    // The frame put on the screen, only its parts, and reported shown.
    void Put() {
        const HostGame::Frame f = game.TakeFrame(now);
        picture_ = &f.Picture;
        const uint32_t* p = f.Picture.Pixels();
        auto put = [&](Rect r) {
            r = Intersection(r, SurfaceRect);
            for (int32_t y = r.Top; y < r.Bottom; y++)
                std::memcpy(&screen[size_t(y) * Canvas::Width + r.Left], p + size_t(y) * Canvas::Width + r.Left,
                            size_t(r.Right - r.Left) * 4);
        };
        if (f.Whole) put(SurfaceRect);
        else
            for (const Rect& r : f.Parts) put(r);
        frames++;
        game.Shown();
    }
    // Whether the screen shows all of the last frame's picture.
    bool ScreenIsWhole() const {
        return std::memcmp(screen.data(), picture_->Pixels(), screen.size() * 4) == 0;
    }

    const World& W() const { return game.State().world; }

private:
    void RunDue() {
        if (!game.Due(now)) return;
        game.Tick();
        Put();
        game.Caught(now);
    }
    void Update() {
        if (game.FrameDue()) Put();
    }
    const Canvas* picture_ = nullptr;
};
