// The desktop's list of recently used files, $XDG_DATA_HOME/recently-used.xbel
// (~/.local/share/recently-used.xbel when that is unset or not absolute),
// which file managers and file choosers show. Written as GTK programs write
// it (GLib's GBookmarkFile): one bookmark per file, its href the file's URI
// as GLib escapes it, its MIME type, and per application its name, the
// command that opens it, when it last did and how often.
//
// An entry is added or brought up to date in place; every other bookmark,
// and every other application of this one, is kept byte for byte. The file
// is replaced whole through platform/files/replace_file.h. A file that is
// not such a list is left alone.
#pragma once

#include <ctime>
#include <string>

namespace platform {

struct RecentFile {
    std::string path;       // absolute
    std::string mime_type;  // "application/x-tilesmith-tiles"
    std::string application;  // the program's name: "tilesmith"
    std::string exec;       // how it opens a file, as GTK gives it: "'tilesmith %u'"
};

// The list's path for the environment's values; "" when neither gives an
// absolute folder.
std::string recent_files_path(const char* xdg_data_home, const char* home);

// The list's text with `file` added at `now` (a second, and microseconds
// within it); the text as it was (unchanged) when it is not such a list.
// "" stands for no list yet. True when the text is a list.
bool add_recent_file_to(std::string& xbel, const RecentFile& file, std::time_t now, long microseconds);

// Adds the file to the list at path, now: "" when done, else why not.
std::string add_recent_file(const std::string& list_path, const RecentFile& file);

// The same a second later, on a thread of its own, so that the program's
// turn never waits for the disk, and so that a desktop's chooser that has
// just listed the same file itself (GTK writes its list a quarter of a
// second after an add, from what it read before: of two writers at once,
// one's entry is lost) has written first. `told` gets the reason of a
// failure, on that thread. finish_recent_files writes what is still
// waiting at once and stops the thread: on the way out.
void add_recent_file_soon(const std::string& list_path, const RecentFile& file, void (*told)(const std::string&));
void finish_recent_files();

}  // namespace platform
