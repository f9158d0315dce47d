// The main window of the game: it owns the game's state (the World and the
// random source), the drawing surface and the two sprite lists, and receives
// the window's events.
// It knows nothing of any windowing system; the host gives it a ClientArea.
#pragma once

#include <cstdint>
#include <utility>

#include "app/session/GameState.h"
#include "input/Input.h"
#include "view/Canvas.h"
#include "view/Assets.h"
#include "view/Painter.h"
#include "view/SpriteList.h"
#include "world/World.h"

// What the main window asks of the real window: its client size.
class ClientArea {
public:
    virtual void SetClientHeight(int32_t height) = 0;
    virtual void SetClientWidth(int32_t width) = 0;

protected:
    ~ClientArea() = default;
};

class TForm1 {
public:
    // World all zeros; run FormCreate next. The sprite lists and the fonts
    // come from a set of assets of the window's own, decoded here, or from a
    // set that many windows of one process share (the lists are copied, the
    // font cache is shared).
    explicit TForm1(ClientArea& client);
    TForm1(ClientArea& client, const PictureAssets& assets);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    GameState State;
    World& world = State.world;    // the parts of State, by the names the game's code uses
    Pcg32& Random = State.random;
    Canvas Image1;
    SpriteList ImageList1;  // 44 images of 20 x 20, the assets' own at the start
    SpriteList ImageList2;  // 4 images of 40 x 40
    // The enemy's soldiers are drawn from ImageList1 like the player's own,
    // unless a host gives them a list of their own (the assisted mode's red
    // ones) through UseEnemyImages; empty by default.
    SpriteList EnemyImageList1;
    const SpriteList* EnemySoldierImages() const { return EnemyImageList1.Count ? &EnemyImageList1 : nullptr; }
    // Image1 is painted only through it; it paints what changed, and tells
    // the host which parts of the picture those are.
    Painter painter;
    // Sets EnemyImageList1 (an empty list: none) and has the next picture
    // painted whole with it.
    void UseEnemyImages(SpriteList list) {
        EnemyImageList1 = std::move(list);
        painter.SetEnemyImages(EnemySoldierImages());
    }

    // Loads the game's font, which otherwise waits for the first text, so that
    // a host can have everything painting needs before its window shows.
    // False where no usable font was found: the game goes on without text.
    bool LoadAssets();

    void FormCreate();
    // The tick: the timer event's ten phases while the game runs (false,
    // doing nothing, once it does not). Every caller ticks through it; its
    // picture, the tick's last phase, is PaintFrame, which a host runs when
    // it shows the picture (only the last of a run of ticks is seen).
    bool Timer1Timer();
    void FixClientSize();
    void PaintFrame();

    // Button and modifier keys are part of the events but play no part.
    void Image1MouseDown(int32_t x, int32_t y) { ::Image1MouseDown(world, x, y); }
    void Image1MouseMove(int32_t x, int32_t y) { ::Image1MouseMove(world, x, y); }
    void Image1MouseUp(int32_t, int32_t) { ::Image1MouseUp(world); }
    void FormKeyPress(char key) { ::FormKeyPress(world, key); }

private:
    ClientArea& client_;
};
