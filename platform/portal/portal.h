// The desktop's file chooser through the freedesktop portal: the
// org.freedesktop.portal.FileChooser interface of org.freedesktop.portal.Desktop
// on the session bus, spoken with sd-bus (libsystemd). The only code that
// includes a D-Bus header; the system reaches it through DesktopDevice
// (platform/devices/desktop.h), which the desktop program makes of it.
//
// A request is OpenFile or SaveFile with the window as its parent
// ("x11:XID"), a handle token of its own, the filters, and the folder (and
// for a save the name) the chooser opens at; the answer is the Response
// signal of the request's object, whose "uris" hold the file chosen. Nothing
// here waits: the call and the signal are asynchronous, and every poll runs
// what the bus has delivered since, without blocking. So a portal that never
// answers keeps the request waiting (the system gives it up on Esc), one
// whose call times out fails, and the first poll of a session without a
// portal (no bus; nobody owns the portal's name or it cannot be started;
// the portal has no FileChooser) answers Absent.
#pragma once

#include <string>

#include "platform/devices/desktop.h"

namespace platform::portal {

// One request at a time, over one connection to the session bus kept for
// the run (made at the first request).
class FileChooser {
public:
    FileChooser() = default;
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;
    ~FileChooser();

    // parent_window: "x11:XID" of the window, or "" when it has none.
    ChooserAnswer ask(const ChooserRequest& request, const std::string& parent_window, std::string& why);
    ChooserAnswer answer(std::string& text);
    void close();

    // How long the portal may take to answer the call itself (not the
    // user's choice, which may take any time), in microseconds.
    static constexpr unsigned long long CALL_TIMEOUT_US = 30'000'000;

private:
    struct Request;
    struct Bus;
    Bus* bus_ = nullptr;
    Request* request_ = nullptr;
    void end_request();
};

// For an error a portal call answered with: true when it means the session
// has no file chooser at all, rather than a chooser that failed.
bool means_no_chooser(const std::string& error_name);

}  // namespace platform::portal
