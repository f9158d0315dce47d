// The game a script gives when nothing steers it: played straight from the
// opening on a plain session, as the runner plays it, to its tick t. What a
// replay's seek or a live game's step back must land on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/script/ReplayScript.h"
#include "app/script/Text.h"
#include "app/session/GameSession.h"
#include "app/session/WindowlessClientArea.h"
#include "tests/Fixture.h"

struct Truth {
    std::string hash;
    std::vector<uint32_t> frame;
};

// After the script's t-th tick and the events that follow it (which change
// nothing of the picture).
inline Truth StraightTo(const std::vector<ReplayStep>& steps, int64_t t) {
    WindowlessClientArea client;
    GameSession g(client, TestAssets());
    g.Create();
    int64_t ticks = 0;
    for (const ReplayStep& s : steps) {
        if (s.op == ScriptCommand::Tick) {
            if (ticks == t) break;
            const int64_t run = std::min<int64_t>(s.x, t - ticks);
            for (int64_t i = 0; i < run; i++) g.Tick();
            ticks += run;
            if (run < s.x) break;  // t falls inside the run: nothing follows it yet
        } else if (s.op != ScriptCommand::CheckHash) {
            g.Event({.op = s.op, .x = s.x, .y = s.y});
        }
    }
    const Canvas& c = g.Picture();
    return {HashText(StateHash(g.State())), {c.Pixels(), c.Pixels() + Canvas::Width * Canvas::Height}};
}
