// korvane-cursor-image: what the X server shows as the mouse pointer, read
// back with XFixes, as one line: "WIDTHxHEIGHT+XHOT+YHOT CHECKSUM".
//
//   korvane-cursor-image              the pointer as it is now
//   korvane-cursor-image --font N     the pointer of glyph N of the X cursor
//                                     font (XC_tcross is 130, XC_hand2 60),
//                                     shown for a moment on a window of its
//                                     own under the pointer: what a program
//                                     asking for that shape gets
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static int Print(Display* d) {
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    if (!image) {
        std::fprintf(stderr, "korvane-cursor-image: no cursor image\n");
        return 1;
    }
    uint64_t sum = 1469598103934665603ULL;  // FNV-1a over the ARGB words
    for (int i = 0; i < image->width * image->height; i++) {
        sum ^= uint32_t(image->pixels[i]);
        sum *= 1099511628211ULL;
    }
    std::printf("%dx%d+%d+%d %016llx\n", image->width, image->height, image->xhot, image->yhot,
                static_cast<unsigned long long>(sum));
    XFree(image);
    return 0;
}

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "korvane-cursor-image: cannot open the display\n");
        return 1;
    }
    int event = 0, error = 0;
    if (!XFixesQueryExtension(d, &event, &error)) {
        std::fprintf(stderr, "korvane-cursor-image: the server has no XFixes\n");
        return 1;
    }
    if (argc == 1) return Print(d);
    if (argc != 3 || std::strcmp(argv[1], "--font") != 0) {
        std::fprintf(stderr, "usage: korvane-cursor-image [--font N]\n");
        return 2;
    }
    // A small window over everything, right under the pointer.
    Window root = DefaultRootWindow(d), child;
    int x = 0, y = 0, wx, wy;
    unsigned mask;
    XQueryPointer(d, root, &root, &child, &x, &y, &wx, &wy, &mask);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.cursor = XCreateFontCursor(d, unsigned(std::atoi(argv[2])));
    Window w = XCreateWindow(d, root, x - 20, y - 20, 40, 40, 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWCursor, &a);
    XMapRaised(d, w);
    XSync(d, False);
    usleep(200000);
    const int status = Print(d);
    XDestroyWindow(d, w);
    XSync(d, False);
    return status;
}
