// A drag source of the X drag-and-drop protocol (XDND, version 5), as a
// file manager is one: drops files on a window, without a pointer.
//
//   xdnd_drop WINDOW ROOT_X ROOT_Y FILE...
//
// Takes the XdndSelection, sends XdndEnter (text/uri-list), XdndPosition
// at the root position given, waits for the target's XdndStatus, sends
// XdndDrop, hands the files' URIs (file:///..., escaped as file managers
// escape them) to the target's selection request, and waits for
// XdndFinished. Exit status 0 when the target accepted and finished, 1
// when it refused, 2 on a wrong command line or no answer within 5 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr long XDND_VERSION = 5;

Display* display;
Window source, target;
Atom XdndAware, XdndSelection, XdndEnter, XdndPosition, XdndStatus, XdndDrop, XdndFinished, XdndActionCopy, uri_list;

std::string uri_of(const char* path) {
    std::string uri = "file://";
    for (const unsigned char c : std::string(path)) {
        if (std::isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c)) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri;
}

void send(Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = display;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &e);
    XFlush(display);
}

// The next event, within the time left; false when none came.
bool next_event(XEvent& e, int& left_ms) {
    while (!XPending(display)) {
        if (left_ms <= 0) return false;
        const int fd = ConnectionNumber(display);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval wait{0, 20'000};
        select(fd + 1, &set, nullptr, nullptr, &wait);
        left_ms -= 20;
    }
    XNextEvent(display, &e);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: xdnd_drop WINDOW ROOT_X ROOT_Y FILE...\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display) return 2;
    target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const long x = std::atol(argv[2]), y = std::atol(argv[3]);
    std::string uris;
    for (int i = 4; i < argc; ++i) uris += uri_of(argv[i]) + "\r\n";

    XdndAware = XInternAtom(display, "XdndAware", False);
    XdndSelection = XInternAtom(display, "XdndSelection", False);
    XdndEnter = XInternAtom(display, "XdndEnter", False);
    XdndPosition = XInternAtom(display, "XdndPosition", False);
    XdndStatus = XInternAtom(display, "XdndStatus", False);
    XdndDrop = XInternAtom(display, "XdndDrop", False);
    XdndFinished = XInternAtom(display, "XdndFinished", False);
    XdndActionCopy = XInternAtom(display, "XdndActionCopy", False);
    uri_list = XInternAtom(display, "text/uri-list", False);

    // The target says which version it speaks.
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, target, XdndAware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &value) !=
            Success ||
        count != 1) {
        std::fprintf(stderr, "xdnd_drop: window 0x%lx takes no drops\n", target);
        return 1;
    }
    const long version = std::min<long>(XDND_VERSION, *reinterpret_cast<Atom*>(value));
    XFree(value);

    source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XdndSelection, source, CurrentTime);
    send(XdndEnter, static_cast<long>(source), version << 24, static_cast<long>(uri_list), None, None);
    send(XdndPosition, static_cast<long>(source), 0, (x << 16) | (y & 0xFFFF), CurrentTime,
         static_cast<long>(XdndActionCopy));

    int left_ms = 5000;
    bool dropped = false;
    XEvent e;
    while (next_event(e, left_ms)) {
        if (e.type == ClientMessage && e.xclient.message_type == XdndStatus && !dropped) {
            if (!(e.xclient.data.l[1] & 1)) {
                std::fprintf(stderr, "xdnd_drop: the target refused the drop\n");
                return 1;
            }
            send(XdndDrop, static_cast<long>(source), 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = display;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            reply.xselection.property = None;
            if (r.target == uri_list) {
                XChangeProperty(display, r.requestor, r.property, uri_list, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
                reply.xselection.property = r.property;
            }
            XSendEvent(display, r.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (e.type == ClientMessage && e.xclient.message_type == XdndFinished) {
            XCloseDisplay(display);
            return 0;
        }
    }
    std::fprintf(stderr, "xdnd_drop: no %s within 5 s\n", dropped ? "XdndFinished" : "XdndStatus");
    return 2;
}
