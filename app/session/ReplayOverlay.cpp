/*
 * Draws the status box for a replay or a steered live game, and converts between bar pixels, ticks
 * and clock time. Both painters only read the control they are given and draw in fixed rows over a
 * freshly filled ground, so each call repaints the whole box. TickAt is the rounded inverse of the
 * bar's fill, so a press lands near the tick drawn there.
 */
#include "app/session/ReplayOverlay.h"

#include <algorithm>

#include "app/session/LiveControl.h"
#include "app/session/ReplayControl.h"
#include "view/Text.h"

namespace {

constexpr Rgb Ground{24, 24, 24}, Ink{255, 255, 255}, Dim{170, 170, 170}, Filled{80, 160, 255};
constexpr int32_t Points = 10;

// The bar's inside, where the position is drawn: x InLeft..InRight.
constexpr int32_t InLeft = OverlayBar::Left + 1, InRight = OverlayBar::Right - 2;

}  // namespace

const char* const ReplayKeyLines[3] = {
    "Space pause,  .  ,  a tick",
    "]  [  speed,  Left Right 5 s",
    "Home End,  Return: play on",
};

// Rounds to the nearest tick over the 172 pixels between the inner ends, 349 and 521. With length
// 1000, x = 435 is 86 pixels in: (86000 + 86) / 172 gives tick 500. An x outside the bar gives 0
// or length.
int64_t OverlayBar::TickAt(int32_t x, int64_t length) {
    const int64_t w = InRight - InLeft;
    const int64_t at = std::clamp<int64_t>(x - InLeft, 0, w);
    return (at * length + w / 2) / w;
}

std::string TicksAsTime(int64_t ticks) {
    // Twenty ticks make a second, and a part of a second is dropped: 73300 ticks are 3665 s, shown
    // as "1:01:05".
    const int64_t s = ticks / 20, h = s / 3600, m = s / 60 % 60, sec = s % 60;
    auto two = [](int64_t v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    if (h > 0) return std::to_string(h) + ":" + two(m) + ":" + two(sec);
    return std::to_string(m) + ":" + two(sec);
}

void PaintReplayOverlay(Canvas& c, const ReplayControl& r, bool keys) {
    c.SetBrushColor(Ground);
    c.FillRect(OverlayBox::Left, OverlayBox::Top, OverlayBox::Right, OverlayBox::Bottom);
    c.SetBrushClear();
    c.SetFont(GameFontName, Points);
    c.SetFontColor(Ink);
    const int32_t x = OverlayBar::Left;
    // The order matters: a replay at its end is also paused, and a seek may be under way while
    // paused, so the more telling state is tested first.
    const std::string state = r.Seeking()    ? "To tick " + std::to_string(r.Target()) + " ..."
                              : r.AtTheEnd() ? std::string("The end, paused")
                              : r.Paused()   ? std::string("Paused")
                                             : std::string("Playing");
    c.TextOut(x, 227, state + "   " + ReplaySpeeds[r.Speed()].Name);
    c.TextOut(x, 242, TicksAsTime(r.Position()) + " / " + TicksAsTime(r.Length()));
    c.TextOut(x, 256, "tick " + std::to_string(r.Position()) + " / " + std::to_string(r.Length()));

    FrameRect(c, OverlayBar::Left, OverlayBar::Top, OverlayBar::Right - 1, OverlayBar::Bottom - 1, Dim);
    // At least 1, so that an empty replay does not divide by zero.
    const int64_t length = std::max<int64_t>(r.Length(), 1);
    // The last column filled: position 500 of 1000 gives 349 + 86 = 435. At position 0 one column
    // is still filled.
    const int32_t end = InLeft + int32_t(r.Position() * (InRight - InLeft) / length);
    c.SetBrushColor(Filled);
    c.FillRect(InLeft, OverlayBar::Top + 1, end + 1, OverlayBar::Bottom - 1);

    c.SetBrushClear();
    // A hash that did not hold matters more than the keys: it takes their place.
    if (const long line = r.BadHashLine(); line > 0) {
        c.SetFontColor(ReplayWarningInk);
        c.TextOut(x, 288, "The hash of line " + std::to_string(line));
        c.TextOut(x, 304, "does not hold");
        return;
    }
    // These hints share the rows of the keys and show whatever `keys` says.
    if (r.AtTheEnd()) {
        c.SetFontColor(Dim);
        c.TextOut(x, 288, "Return: play on from here");
        c.TextOut(x, 304, "Home, Left, the bar: back");
        return;
    }
    if (!keys) return;
    c.SetFontColor(Dim);
    for (int i = 0; i < 3; i++) c.TextOut(x, 288 + 16 * i, ReplayKeyLines[i]);
}

void PaintLiveOverlay(Canvas& c, const LiveControl& l) {
    c.SetBrushColor(Ground);
    c.FillRect(LiveBox::Left, LiveBox::Top, LiveBox::Right, LiveBox::Bottom);
    c.SetBrushClear();
    c.SetFont(GameFontName, Points);
    c.SetFontColor(Ink);
    const int32_t x = OverlayBar::Left;
    c.TextOut(x, 227, std::string(l.Paused() ? "Paused" : "Playing") + "   " + ReplaySpeeds[l.Speed()].Name);
    c.TextOut(x, 242, TicksAsTime(l.Position()) + "   tick " + std::to_string(l.Position()));
    c.SetFontColor(Dim);
    // Above zero only after going back: at tick 1000 of 1200 kept, the row says 200 ticks ahead
    // instead of listing the keys.
    const int64_t ahead = l.Length() - l.Position();
    c.TextOut(x, 256, ahead > 0 ? std::to_string(ahead) + " ticks ahead: Right ." : "Space  [ ]  Left ,  Home");
}
