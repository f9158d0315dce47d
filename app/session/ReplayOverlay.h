// What a host shows of a replay over the game's picture: a box over the
// empty lower part of the panel with the speed, whether it is paused, the
// position as time and as ticks, a position bar to click or drag on, and the
// keys for the first moments. It is drawn on a surface of the host's own,
// never on Image1, and the host puts that box over the picture it shows: the
// picture of a tick stays the runner's frame of that tick.
#pragma once

#include <cstdint>
#include <string>

#include "view/Canvas.h"

class LiveControl;
class ReplayControl;

// The box, right of the panel's last line of text: x Left..Right - 1,
// y Top..Bottom - 1 of the picture.
struct OverlayBox {
    static constexpr int32_t Left = 341, Top = 224, Right = 530, Bottom = 340;
    static bool Holds(int32_t x, int32_t y) { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

// The position bar inside the box; a press anywhere over its height at x
// seeks to the tick under x.
struct OverlayBar {
    static constexpr int32_t Left = 348, Right = 523, Top = 272, Bottom = 284;
    static constexpr int32_t Slack = 4;  // rows above and below that count as the bar
    static bool Holds(int32_t x, int32_t y) {
        return x >= Left - Slack && x < Right + Slack && y >= Top - Slack && y < Bottom + Slack;
    }
    // The tick under x, clamped to the bar, of a replay of `length` ticks.
    static int64_t TickAt(int32_t x, int64_t length);
};

// The ink of the box's warning that a hash line did not hold: no other text
// of the box is drawn in it.
inline constexpr Rgb ReplayWarningInk{255, 112, 64};

// "m:ss" of a count of ticks, or "h:mm:ss" from an hour on.
std::string TicksAsTime(int64_t ticks);

// The lines of the keys, as the box shows them for the first moments of a
// replay and the window prints them when it starts.
extern const char* const ReplayKeyLines[3];

// Paints the box onto `surface` (only inside OverlayBox), for the replay as
// it stands; with the keys when `keys`.
void PaintReplayOverlay(Canvas& surface, const ReplayControl& replay, bool keys);

// The box of a live game's time controls, in the same place, shown while it
// is paused, at another speed or gone back: whether it is paused, its speed,
// the moment shown, and what is kept ahead of it.
struct LiveBox {
    static constexpr int32_t Left = OverlayBox::Left, Top = OverlayBox::Top, Right = OverlayBox::Right, Bottom = 272;
};
void PaintLiveOverlay(Canvas& surface, const LiveControl& live);
