// The whole frame painted the plain way, step by step over the whole surface,
// the panel line by line and the fog cell by cell where FogX and FogY put
// them: the picture that the
// game's painter, painting only what changed, must always equal.
#pragma once

#include "view/Canvas.h"
#include "view/MapView.h"
#include "view/Panel.h"
#include "view/Sprites.h"
#include "view/Text.h"
#include "world/World.h"

#include <cstdio>

// The panel step by step as its rules are written, each line formatted and
// drawn in the order of the rules, from the World.
inline void PlainPaintPanel(const World& w, Canvas& c) {
    char text[48];
    c.SetBrushColor(PanelBrown);
    c.FillRect(PanelLeft, 0, ClientWidth, ClientHeight);
    c.SetPenColor(SeparatorBlack);
    c.MoveTo(MapPixels, 0);
    c.LineTo(MapPixels, ClientHeight);
    c.SetBrushClear();
    c.SetFont(GameFontName, GameFontPoints);
    c.SetFontColor(TextYellow);
    std::snprintf(text, sizeof text, "Gold %d", int(w.Gold));
    c.TextOut(PanelLeft, 0, text);
    int32_t s = 0;
    while (s <= w.LastSlot && !(Living(w, s) && w.Selected[s])) s++;
    if (s > w.LastSlot) return;
    c.SetFontColor(TextYellow);
    if (w.TrainActive[s] || !w.Building[s]) c.TextOut(PanelLeft, 45, "S - Stop");
    if (!w.Building[s]) c.TextOut(PanelLeft, 60, "M - Move");
    if (!w.Building[s]) c.TextOut(PanelLeft, 75, "A - Attak");
    if (w.Building[s] && w.Kind[s] == Baraks && w.State[s] == Idle) c.TextOut(PanelLeft, 60, "V - Vycvicit");
    c.SetFontColor(TextGreen);
    auto bar = [&](int32_t top, int32_t length, Rgb outline, Rgb colour) {
        FrameRect(c, 377, top, 528, top + 14, outline);
        for (int32_t i = 1; i <= 13; i++) {
            c.SetPenColor(colour);
            c.MoveTo(378, top + i);
            c.LineTo(378 + length, top + i);
        }
    };
    c.TextOut(PanelLeft, 105, "Life");
    bar(107, BarLength(w.Life[s], w.MaxLife[s]), LifeOutline, TextGreen);
    if (w.TrainActive[s]) {
        std::snprintf(text, sizeof text, "Complete %d", int(Percentage(w.TrainProgress[s], w.TrainTime[s])));
        c.TextOut(PanelLeft, 69, text);
        bar(91, BarLength(w.TrainProgress[s], w.TrainTime[s]), TrainOutline, TrainBlue);
    }
    std::snprintf(text, sizeof text, "Life %d/%d", int(w.Life[s]), int(w.MaxLife[s]));
    c.TextOut(PanelLeft, 120, text);
    if (!w.Building[s]) {
        std::snprintf(text, sizeof text, "Armor %d", int(w.Armor[s]));
        c.TextOut(PanelLeft, 136, text);
        std::snprintf(text, sizeof text, "Damage %d-%d", int(w.DamageMin[s]), int(w.DamageMax[s]));
        c.TextOut(PanelLeft, 152, text);
        std::snprintf(text, sizeof text, "Speed %d", int(w.Speed[s]));
        c.TextOut(PanelLeft, 168, text);
        std::snprintf(text, sizeof text, "Sight %d", int(w.Sight[s]));
        c.TextOut(PanelLeft, 184, text);
    }
    std::snprintf(text, sizeof text, "Width %d*%d", int(w.CellsWide[s]), int(w.CellsHigh[s]));
    c.TextOut(PanelLeft, 200, text);
    c.SetFontColor(NameGrey);
    if (w.Kind[s] == Footman) c.TextOut(PanelLeft, 20, "Footman");
    if (w.Kind[s] == Baraks) c.TextOut(PanelLeft, 20, "Baraks");
}

// With enemyList1, the enemy's soldiers are drawn from it (the assisted
// mode's red ones).
inline void PlainPaintFrame(const World& w, Canvas& c, const SpriteList& imageList1, const SpriteList& imageList2,
                            const SpriteList* enemyList1 = nullptr) {
    c.SetBrushColor(GroundGreen);
    c.FillRect(0, 0, MapPixels, MapPixels);
    for (int32_t s = 0; s <= w.LastSlot; s++) {
        if (!w.InUse[s]) continue;
        const int32_t image = SpriteIndex(w.Kind[s], w.Frame[s], w.State[s], w.Facing[s]);
        if (w.CellsWide[s] == 1 && w.CellsHigh[s] == 1)
            c.Draw(enemyList1 && w.Enemy[s] ? *enemyList1 : imageList1, image, w.DrawX[s], w.DrawY[s]);
        if (w.CellsWide[s] == 2 && w.CellsHigh[s] == 2) c.Draw(imageList2, image, w.DrawX[s], w.DrawY[s]);
        if (w.Selected[s])
            FrameRect(c, w.DrawX[s], w.DrawY[s], w.DrawX[s] + w.CellsWide[s] * w.CellSize,
                      w.DrawY[s] + w.CellsHigh[s] * w.CellSize, SelectionBlue);
    }
    PlainPaintPanel(w, c);
    for (int32_t f = 0; f < FogCellCount; f++) {
        if (!w.Fogged[f]) continue;
        c.SetPenColor(FogBlack);
        c.SetBrushColor(FogBlack);
        c.Rectangle(w.FogX[f], w.FogY[f], w.FogX[f] + w.CellSize, w.FogY[f] + w.CellSize);
    }
    PaintDragBox(w, c);
}
