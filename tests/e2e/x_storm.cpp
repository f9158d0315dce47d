// korvane-x-storm WINDOW RATE SECONDS: another client resizing a window as
// fast as a hostile one would: RATE resize requests a second (between 300 x
// 200 and 700 x 500) for SECONDS seconds, sent in a batch every millisecond
// and never waiting for the server. Every request is a configure notice to
// the window's owner.
#include <X11/Xlib.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvane-x-storm WINDOW RATE SECONDS\n");
        return 2;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    const double rate = std::atof(argv[2]), seconds = std::atof(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "korvane-x-storm: cannot open the display\n");
        return 1;
    }
    // The window may go while the storm lasts; that ends nothing here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const double start = Now();
    long sent = 0;
    for (double now = start; now - start < seconds; now = Now()) {
        for (long due = long((now - start) * rate); sent < due; sent++)
            XResizeWindow(display, window, unsigned(300 + sent % 400), unsigned(200 + sent * 7 % 300));
        XFlush(display);
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    XSync(display, False);
    std::printf("%ld resizes in %.1f s\n", sent, Now() - start);
    XCloseDisplay(display);
    return 0;
}
