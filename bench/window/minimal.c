/* The floor of showing a window at 20 Hz, the yardstick of
   scripts/measure-window.sh: the window surface filled once, then only
   presented every 50 ms on an absolute deadline, on this one thread; no
   picture of its own and no copy. The fill is the game's at a glance (the
   green map, the brown panel, a yellow patch where the game writes its gold
   line, for the watcher of the first picture).
     minimal [SCALE]   the window 530 x 340 times SCALE, default 1 */
#include <SDL.h>
#include <stdlib.h>

static void Fill(SDL_Surface *s, int scale) {
    SDL_Rect map = {0, 0, 340 * scale, 340 * scale}, gold = {345 * scale, 5 * scale, 60 * scale, 12 * scale};
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 128, 64, 0));
    SDL_FillRect(s, &map, SDL_MapRGB(s->format, 0, 255, 0));
    SDL_FillRect(s, &gold, SDL_MapRGB(s->format, 255, 255, 0));
}

int main(int argc, char **argv) {
    int scale = argc > 1 ? atoi(argv[1]) : 1;
    if (scale < 1 || scale > 8) return 2;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window *w = SDL_CreateWindow("minimal", 203, 111, 530 * scale, 340 * scale, 0);
    if (!w) return 1;
    SDL_Surface *filled = SDL_GetWindowSurface(w);
    if (!filled) return 1;
    Fill(filled, scale);
    SDL_UpdateWindowSurface(w); /* the picture at once: the yardstick of the launch */
    Uint64 next = SDL_GetTicks64() + 50;
    for (;;) {
        SDL_Event e;
        Sint64 wait = (Sint64)next - (Sint64)SDL_GetTicks64();
        if (wait > 0 && SDL_WaitEventTimeout(&e, (int)wait)) {
            if (e.type == SDL_QUIT) break;
            continue;
        }
        if ((Sint64)next - (Sint64)SDL_GetTicks64() > 0) continue;
        next += 50;
        SDL_Surface *s = SDL_GetWindowSurface(w);
        if (!s) continue;
        if (s != filled) Fill(filled = s, scale); /* a new surface: filled once again */
        SDL_UpdateWindowSurface(w);
    }
    SDL_Quit();
    return 0;
}
