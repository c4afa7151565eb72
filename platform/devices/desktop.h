// The desktop around the window: its file chooser, the files dropped on the
// window, and its list of recently used files. A device like the others of
// devices.h (installed with them, Devices::desktop), so that the scripted
// binding stands in for the desktop in the tests; a program without one
// (tilekit, the fuzzers) gets the one below that has nothing.
//
// The chooser never blocks: ask_chooser starts a request and returns, and
// the system polls chooser_answer once per frame while it keeps drawing its
// screen, so the window stays alive while the chooser is open however long
// the desktop takes. Every text crossing this seam is UTF-8 but the paths,
// which are bytes as the file system holds them, kept whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A filter of the chooser: the name it lists, and the files it shows (by
// their names' patterns and by their types).
struct ChooserFilter {
    std::string name;
    std::vector<std::string> patterns;    // "*.til"
    std::vector<std::string> mime_types;  // "image/png"
};

enum class ChooserAction : uint8_t { Open, Save };

struct ChooserRequest {
    ChooserAction action = ChooserAction::Open;
    std::string title;
    std::string folder;  // where it opens, an absolute path; "" leaves it to the chooser
    std::string name;    // Save: the name it proposes; "" for none
    std::vector<ChooserFilter> filters;  // the first is the one in use at first
};

enum class ChooserAnswer : uint8_t {
    Waiting,    // the chooser is open
    Chosen,     // a file was chosen: its path
    Cancelled,  // the user closed the chooser
    Failed,     // the desktop answered with an error, or not at all: why
    Absent,     // the session has no file chooser (no bus, no portal): why
};

struct DesktopDevice {
    virtual ~DesktopDevice() = default;
    // Opens the desktop's file chooser over the window; never waits. Waiting
    // once the request is under way, or at once Absent or Failed with `why`
    // set (when no request was made). One request at a time.
    virtual ChooserAnswer ask_chooser(const ChooserRequest& request, std::string& why) = 0;
    // The request's answer so far; never waits. Chosen: `text` is the path;
    // Failed and Absent: why. Any answer but Waiting ends the request.
    virtual ChooserAnswer chooser_answer(std::string& text) = 0;
    // Ends the request without an answer, and asks the desktop to close the
    // chooser.
    virtual void close_chooser() = 0;
    // The files of the oldest drop on the window not yet taken, in the order
    // the desktop gave them; empty when there is none.
    virtual std::vector<std::string> take_dropped_files() = 0;
    // A file the user opened or saved, with its type: the desktop's list of
    // recent files takes it in.
    virtual void add_recent_file(const std::string& path, const std::string& mime_type) = 0;
};

// The desktop of the installed binding, or one with no chooser (Absent),
// no drops and no list.
DesktopDevice& desktop();

}  // namespace platform
