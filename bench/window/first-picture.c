/* For scripts/measure-window.sh: launches the program given and prints the
   milliseconds from the launch to the first yellow pixel of the gold line in
   its window at (203, 111), as seen by the X server (no window manager: the
   window is where it asked to be). The panel starts 341 pixels right of the
   window's left edge, times the scale given as the first argument.
     first-picture SCALE PROGRAM [ARGS...] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
int main(int argc, char **argv) {
    if (argc < 3) return 2;
    int scale = atoi(argv[1]);
    Display *d = XOpenDisplay(NULL);
    if (!d) return 1;
    Window root = DefaultRootWindow(d);
    int x = 203 + 341 * scale, y = 111, w = 189 * scale, h = 25 * scale;
    double t0 = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    double found = -1;
    while (now_ms() - t0 < 5000 && found < 0) {
        XImage *img = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
        if (img) {
            for (int j = 0; j < h && found < 0; j++)
                for (int i = 0; i < w; i++)
                    if ((XGetPixel(img, i, j) & 0xffffff) == 0xffff00) { found = now_ms() - t0; break; }
            XDestroyImage(img);
        }
        if (found < 0) usleep(500);
    }
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    if (found < 0) return 1;
    printf("%.1f\n", found);
    return 0;
}
