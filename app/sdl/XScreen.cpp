#include "app/sdl/XScreen.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

namespace {

// Whether the X server refused a request, between a sync and the next.
bool Refused = false;
int NoteRefusal(Display*, XErrorEvent*) {
    Refused = true;
    return 0;
}

// The picture's words, 0x00RRGGBB in the machine's own byte order, are what
// a 32-bit pixel of this visual is on the server's, byte for byte.
bool SameWords(const XImage* image, int32_t width) {
    const uint32_t one = 1;
    const bool littleEndian = *reinterpret_cast<const uint8_t*>(&one) == 1;
    return image->bits_per_pixel == 32 && image->bytes_per_line == width * 4 &&
           image->byte_order == (littleEndian ? LSBFirst : MSBFirst);
}

}  // namespace

struct XScreen::Link {
    Display* display = nullptr;
    Window window = 0;
    int32_t scale = 1, width = 0, height = 0;
    GC gc = nullptr;
    XImage* image[2] = {};
    XShmSegmentInfo segment[2] = {};
    bool attached[2] = {};
    // At a larger scale: the picture's parts go to a pixmap of the picture's
    // size, and from it, enlarged, to the window.
    Pixmap pixmap = 0;
    Picture from = 0, to = 0;

    ~Link() {
        if (!display) return;
        if (from) XRenderFreePicture(display, from);
        if (to) XRenderFreePicture(display, to);
        if (pixmap) XFreePixmap(display, pixmap);
        for (int i = 0; i < 2; i++) {
            if (attached[i]) XShmDetach(display, &segment[i]);
            if (segment[i].shmaddr) shmdt(segment[i].shmaddr);
            if (image[i]) {
                image[i]->data = nullptr;  // the shared memory, not Xlib's to free
                XDestroyImage(image[i]);
            }
        }
        if (gc) XFreeGC(display, gc);
        XSync(display, False);
    }

    // One picture in shared memory that the server has attached.
    bool Share(int i, Visual* visual) {
        image[i] = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &segment[i], unsigned(width), unsigned(height));
        if (!image[i] || !SameWords(image[i], width)) return false;
        segment[i].shmid = shmget(IPC_PRIVATE, size_t(width) * size_t(height) * 4, IPC_CREAT | 0600);
        if (segment[i].shmid < 0) return false;
        void* at = shmat(segment[i].shmid, nullptr, 0);
        // Marked for removal at once, before the server is asked to attach
        // it: gone as soon as both sides have let it go, whatever ends the
        // game, also a kill while the server attaches it. Linux lets the
        // server attach a segment so marked while the game holds it.
        shmctl(segment[i].shmid, IPC_RMID, nullptr);
        if (at == reinterpret_cast<void*>(-1)) return false;
        segment[i].shmaddr = image[i]->data = static_cast<char*>(at);
        segment[i].readOnly = False;
        XSync(display, False);
        Refused = false;
        XErrorHandler before = XSetErrorHandler(NoteRefusal);
        const Status sent = XShmAttach(display, &segment[i]);
        XSync(display, False);
        XSetErrorHandler(before);
        attached[i] = sent && !Refused;
        return attached[i];
    }

    bool Enlarging(Visual* visual) {
        int event = 0, error = 0;
        if (!XRenderQueryExtension(display, &event, &error)) return false;
        XRenderPictFormat* format = XRenderFindVisualFormat(display, visual);
        if (!format) return false;
        pixmap = XCreatePixmap(display, window, unsigned(width), unsigned(height), 24);
        from = XRenderCreatePicture(display, pixmap, format, 0, nullptr);
        to = XRenderCreatePicture(display, window, format, 0, nullptr);
        // A window pixel (x, y) shows the picture's (x / scale, y / scale):
        // its centre, scaled down, lies well inside that pixel for every
        // scale and size the window has.
        const XFixed down = XDoubleToFixed(1.0 / scale);
        XTransform t = {{{down, 0, 0}, {0, down, 0}, {0, 0, XDoubleToFixed(1)}}};
        XRenderSetPictureTransform(display, from, &t);
        XRenderSetPictureFilter(display, from, FilterNearest, nullptr, 0);
        XSync(display, False);
        return true;
    }
};

XScreen::XScreen(std::unique_ptr<Link> link) : link_(std::move(link)) {}
XScreen::~XScreen() = default;

std::unique_ptr<XScreen> XScreen::Open(SDL_Window* window, int32_t scale, int32_t width, int32_t height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    if (!XShmQueryExtension(display)) return nullptr;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &a)) return nullptr;
    const Visual* v = a.visual;
    // A pixel of the window is the picture's word as it stands (SDL may
    // choose a DirectColor visual, whose ramps it keeps straight).
    if (a.depth != 24 || (v->c_class != TrueColor && v->c_class != DirectColor) || v->red_mask != 0xff0000 ||
        v->green_mask != 0xff00 || v->blue_mask != 0xff)
        return nullptr;
    auto link = std::make_unique<Link>();
    link->display = display;
    link->window = info.info.x11.window;
    link->scale = scale;
    link->width = width;
    link->height = height;
    XGCValues values{};
    values.foreground = 0;  // black, in this visual
    values.graphics_exposures = False;
    link->gc = XCreateGC(display, link->window, GCForeground | GCGraphicsExposures, &values);
    for (int i = 0; i < 2; i++)
        if (!link->Share(i, a.visual)) return nullptr;
    if (scale > 1 && !link->Enlarging(a.visual)) return nullptr;
    return std::unique_ptr<XScreen>(new XScreen(std::move(link)));
}

uint32_t* XScreen::Memory(int32_t which) { return reinterpret_cast<uint32_t*>(link_->image[which]->data); }

void XScreen::Show(int32_t which, std::span<const ScreenPart> parts, bool beyond, int32_t width, int32_t height) {
    Link& l = *link_;
    const int32_t n = l.scale;
    for (const ScreenPart& part : parts) {
        const int32_t left = std::max(part.Left, 0), top = std::max(part.Top, 0);
        const int32_t right = std::min(part.Right, l.width), bottom = std::min(part.Bottom, l.height);
        if (left >= right || top >= bottom) continue;
        const unsigned w = unsigned(right - left), h = unsigned(bottom - top);
        if (n == 1) {
            XShmPutImage(l.display, l.window, l.gc, l.image[which], left, top, left, top, w, h, False);
            continue;
        }
        XShmPutImage(l.display, l.pixmap, l.gc, l.image[which], left, top, left, top, w, h, False);
        XRenderComposite(l.display, PictOpSrc, l.from, None, l.to, left * n, top * n, 0, 0, left * n, top * n, w * n,
                         h * n);
    }
    const int32_t pw = l.width * n, ph = l.height * n;
    if (beyond && width > pw) XFillRectangle(l.display, l.window, l.gc, pw, 0, unsigned(width - pw), unsigned(height));
    if (beyond && height > ph) XFillRectangle(l.display, l.window, l.gc, 0, ph, unsigned(pw), unsigned(height - ph));
    // Until the server has read the parts, the picture must not change.
    XSync(l.display, False);
}
