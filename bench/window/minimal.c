/* The yardstick of scripts/measure-window.sh: the window surface, one fill,
   then a present every 50 ms on an absolute deadline, on this one thread. */
#include <SDL.h>
int main(void) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window *w = SDL_CreateWindow("minimal", 203, 111, 530, 340, 0);
    if (!w) return 1;
    SDL_Surface *first = SDL_GetWindowSurface(w);
    SDL_Surface *image = SDL_CreateRGBSurfaceWithFormat(0, 530, 340, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_FillRect(image, NULL, 0x00804000);
    SDL_Rect map = {0, 0, 340, 340}, gold = {345, 5, 60, 12};
    SDL_FillRect(image, &map, 0x0000ff00);
    SDL_FillRect(image, &gold, 0x00ffff00);  /* where the game writes its gold line */
    if (first) { /* the picture at once: the yardstick of the launch */
        SDL_BlitSurface(image, NULL, first, NULL);
        SDL_UpdateWindowSurface(w);
    }
    Uint64 next = SDL_GetTicks64() + 50;
    for (;;) {
        SDL_Event e;
        Uint64 now = SDL_GetTicks64();
        int timeout = next > now ? (int)(next - now) : 0;
        if (SDL_WaitEventTimeout(&e, timeout)) {
            if (e.type == SDL_QUIT) break;
            continue;
        }
        if (SDL_GetTicks64() < next) continue;
        next += 50;
        SDL_Surface *screen = SDL_GetWindowSurface(w);
        if (screen) {
            SDL_BlitSurface(image, NULL, screen, NULL);
            SDL_UpdateWindowSurface(w);
        }
    }
    SDL_Quit();
    return 0;
}
