// A main window driven the way the player drives it: mouse, keys and ticks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/session/UnitKorvane.h"
#include "sim/Sim.h"
#include "tests/EmptyWorld.h"
#include "view/Assets.h"

// The fonts and sheets of every window the tests make: the glyphs are
// rasterised and the sheets decoded once for the whole run.
inline const PictureAssets& TestAssets() {
    static const PictureAssets assets;
    return assets;
}

// A client area that is no real window: it remembers the size it was given
// and the order of the last calls.
class CallLogClientArea final : public ClientArea {
public:
    void SetClientHeight(int32_t h) override {
        height = h;
        Log('h');
    }
    void SetClientWidth(int32_t w) override {
        width = w;
        Log('w');
    }

    int32_t width = 0, height = 0;
    int64_t calls = 0;
    // The last calls, oldest first: 'h' a height, 'w' a width. Only a few are
    // kept, so a long game holds no more than a short one.
    std::string recent;
    static constexpr size_t Kept = 8;

private:
    void Log(char call) {
        calls++;
        if (recent.size() == Kept) recent.erase(0, 1);
        recent += call;
    }
};

struct Session {
    CallLogClientArea client;
    TForm1 form{client, TestAssets()};
    World& w = form.world;

    // The opening, as the program starts.
    static std::unique_ptr<Session> Opening() {
        auto s = std::make_unique<Session>();
        s->form.FormCreate();
        return s;
    }
    // A started game with no units at all, for hand-built scenes.
    static std::unique_ptr<Session> Empty() {
        auto s = std::make_unique<Session>();
        StartEmpty(s->w);
        return s;
    }

    int32_t Spawn(int32_t x, int32_t y, uint8_t kind) {
        int32_t slot = FreeSlot(w);
        SpawnUnit(w, x, y, kind);
        return slot;
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; i++)
            if (form.Timer1Timer()) form.PaintFrame();
    }
    void Key(char c) { form.FormKeyPress(c); }
    // A press and release where the pointer rests.
    void Click(int32_t x, int32_t y) {
        form.Image1MouseMove(x, y);
        form.Image1MouseDown(x, y);
        form.Image1MouseUp(x, y);
    }
    void Drag(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        form.Image1MouseMove(x1, y1);
        form.Image1MouseDown(x1, y1);
        form.Image1MouseMove(x2, y2);
        form.Image1MouseUp(x2, y2);
    }
    // Select the units under a point, then give them a move order to another.
    void SendTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
        Click(fromX, fromY);
        Key('m');
        Click(toX, toY);
    }
};
