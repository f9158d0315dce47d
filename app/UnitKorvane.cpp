#include "UnitKorvane.h"

#include "../sim/Sim.h"
#include "../view/MapView.h"

TForm1::TForm1(ClientArea& client) : client_(client) { LoadSprites(ImageList1, ImageList2); }

void TForm1::FormCreate() {
    world.Running = false;
    world.CellSize = 20;
    world.LastSlot = SlotCount - 1;
    world.MouseHeld = false;
    InitFog(world);
    SpawnOpening(world);
    world.Gold = StartGold;
    world.Running = true;
}

void TForm1::Timer1Timer() {
    if (world.Running) GameTick();
}

// The whole tick at a glance: eleven phases, each once, in this order, each
// seeing what the ones before it did.
void TForm1::GameTick() {
    FixClientSize();
    SettleIdle(world);
    CheckDeaths(world);
    AdvanceFrames(world);
    AdvanceTraining(world);
    UpdateCombat(world, Random);
    UpdateMovement(world);
    AcquireTargets(world);
    EnemyOrders(world);
    RevealFog(world);
    PaintFrame();
}

// Height first, then width, so a resized window is back within one tick.
void TForm1::FixClientSize() {
    client_.SetClientHeight(ClientHeight);
    client_.SetClientWidth(ClientWidth);
}

void TForm1::PaintFrame() { ::PaintFrame(world, Image1, ImageList1, ImageList2); }
