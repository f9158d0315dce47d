#include "app/session/UnitKorvane.h"

#include "sim/Sim.h"
#include "view/Text.h"

TForm1::TForm1(ClientArea& client) : TForm1(client, PictureAssets()) {}

TForm1::TForm1(ClientArea& client, const PictureAssets& assets)
    : Image1(assets.Fonts), ImageList1(assets.ImageList1), ImageList2(assets.ImageList2), client_(client) {}

bool TForm1::LoadAssets() { return Image1.LoadFont(GameFontName, GameFontPoints) != nullptr; }

void TForm1::FormCreate() {
    world.Running = false;
    world.CellSize = CellPixels;
    world.LastSlot = SlotCount - 1;
    world.MouseHeld = false;
    InitFog(world);
    SpawnOpening(world);
    world.Gold = StartGold;
    world.Running = true;
}

// The whole tick at a glance: eleven phases, each once, in this order, each
// seeing what the ones before it did. Phases 1 to 10 are the simulation
// here; the picture of phase 11 (PaintFrame) shows the World exactly as
// they left it.
bool TForm1::Timer1Timer() {
    if (!world.Running) return false;
    FixClientSize();               // 1
    SettleIdle(world);             // 2
    CheckDeaths(world);            // 3
    AdvanceFrames(world);          // 4
    AdvanceTraining(world);        // 5
    UpdateCombat(world, Random);   // 6
    UpdateMovement(world);         // 7
    AcquireTargets(world);         // 8
    EnemyOrders(world);            // 9
    RevealFog(world);              // 10
    return true;
}

// Height first, then width, so a resized window is back within one tick.
void TForm1::FixClientSize() {
    client_.SetClientHeight(ClientHeight);
    client_.SetClientWidth(ClientWidth);
}

void TForm1::PaintFrame() { painter.Paint(world, Image1, ImageList1, ImageList2); }
