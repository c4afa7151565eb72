// The window's picture in memory shared with a local X server, pushed
// without waiting for the server.
//
// SDL shows its window surface on X11 from shared memory too, but after
// every update it waits for the server to have read the picture (a round
// trip), so that the next drawing cannot race the server's read. That wait
// is a second wakeup in every frame. Here each push asks the server for a
// completion event instead; by the time the next frame is drawn, a refresh
// later, the event has long arrived with the frame's pump, and drawing goes
// on without waiting. Only when it has not (a server that fell behind) does
// drawing wait for the server first.
//
// Used where the window is on an X server that shares memory with the
// program; elsewhere SDL's window surface serves (x11_canvas says false).
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/sdl/shared.h"

namespace platform::sdl {

namespace {

struct SharedImage {
    bool tried = false;  // whether this window was looked at
    bool usable = false;
    SDL_Window* for_window = nullptr;
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    int completion_type = -1;  // the event type of ShmCompletion
    GC gc = nullptr;
    SDL_PixelFormat* format = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment = {};
    // Pushes sent, completions seen, and the pushes the server is known to
    // have read through a round trip.
    unsigned long pushed = 0, completed = 0, synced = 0;
};
SharedImage shared;

bool attach_failed = false;
int note_attach_error(Display*, XErrorEvent*) {
    attach_failed = true;
    return 0;
}

void release_image() {
    if (!shared.image) return;
    x11_wait_for_pushes();
    XShmDetach(shared.display, &shared.segment);
    XSync(shared.display, False);
    shmdt(shared.segment.shmaddr);
    shared.image->data = nullptr;
    XDestroyImage(shared.image);
    shared.image = nullptr;
}

// A segment of width x height pixels, attached on both sides. The segment is
// marked for removal at once, so that it goes with the program however the
// program ends.
bool make_image(int width, int height) {
    XImage* image = XShmCreateImage(shared.display, shared.visual, static_cast<unsigned>(shared.depth),
                                    ZPixmap, nullptr, &shared.segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (!image) return false;
    if (image->bits_per_pixel != 32) {
        XDestroyImage(image);
        return false;
    }
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    shared.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shared.segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    shared.segment.shmaddr = image->data = static_cast<char*>(shmat(shared.segment.shmid, nullptr, 0));
    shared.segment.readOnly = False;
    bool ok = shared.segment.shmaddr != reinterpret_cast<char*>(-1);
    if (ok) {
        // A server that cannot reach the memory refuses it with an error,
        // which must not end the program.
        attach_failed = false;
        XSync(shared.display, False);
        auto previous = XSetErrorHandler(note_attach_error);
        XShmAttach(shared.display, &shared.segment);
        XSync(shared.display, False);
        XSetErrorHandler(previous);
        ok = !attach_failed;
        if (!ok) shmdt(shared.segment.shmaddr);
    }
    shmctl(shared.segment.shmid, IPC_RMID, nullptr);
    if (!ok) {
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    shared.image = image;
    return true;
}

// Whether the window is on an X server that shares memory, once per window.
bool look_at(SDL_Window* sdl_window) {
    if (shared.tried && shared.for_window == sdl_window) return shared.usable;
    shared = SharedImage{};
    shared.tried = true;
    shared.for_window = sdl_window;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    shared.display = info.info.x11.display;
    shared.window = info.info.x11.window;
    int major, minor;
    Bool pixmaps;
    XWindowAttributes attributes;
    if (!XShmQueryVersion(shared.display, &major, &minor, &pixmaps) ||
        !XGetWindowAttributes(shared.display, shared.window, &attributes) ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor))
        return false;
    shared.visual = attributes.visual;
    shared.depth = attributes.depth;
    const Uint32 format = SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(shared.visual->red_mask),
                                                     static_cast<Uint32>(shared.visual->green_mask),
                                                     static_cast<Uint32>(shared.visual->blue_mask), 0);
    if (format == SDL_PIXELFORMAT_UNKNOWN || !(shared.format = SDL_AllocFormat(format))) return false;
    shared.completion_type = XShmGetEventBase(shared.display) + ShmCompletion;
    shared.gc = XCreateGC(shared.display, shared.window, 0, nullptr);
    // The completion events reach the binding among SDL's events.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    shared.usable = true;
    return true;
}

}  // namespace

bool x11_canvas(SDL_Window* sdl_window, Canvas& canvas) {
    if (!look_at(sdl_window)) return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl_window, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!shared.image || shared.image->width != width || shared.image->height != height) {
        release_image();
        if (!make_image(width, height)) {
            shared.usable = false;
            return false;
        }
    }
    x11_wait_for_pushes();
    canvas.pixels = reinterpret_cast<uint8_t*>(shared.image->data);
    canvas.pitch = shared.image->bytes_per_line;
    canvas.width = width;
    canvas.height = height;
    canvas.format = shared.format;
    return true;
}

void x11_wait_for_pushes() {
    if (shared.completed >= shared.pushed || shared.synced >= shared.pushed) return;
    XSync(shared.display, False);
    shared.synced = shared.pushed;
}

void x11_push(const SDL_Rect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        XShmPutImage(shared.display, shared.window, shared.gc, shared.image, r.x, r.y, r.x, r.y,
                     static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), True);
        ++shared.pushed;
    }
    XFlush(shared.display);
}

void x11_event(const SDL_SysWMmsg* message) {
    if (shared.usable && message->subsystem == SDL_SYSWM_X11 &&
        message->msg.x11.event.type == shared.completion_type)
        ++shared.completed;
}

}  // namespace platform::sdl
