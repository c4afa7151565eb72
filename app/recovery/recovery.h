// The recovery copy. While the work has changes that no file holds, the
// editor keeps a copy of it, a tile file like any other, in
// $XDG_STATE_HOME/tilesmith/recovery/ (~/.local/state/tilesmith/recovery/
// when that is unset or not absolute), so that a crash, a kill or a closed
// session loses at most the last few seconds of work.
//
// - A copy per work, named after the work's file (or "untitled"), the run's
//   start time, its process and a random part:
//   LEVEL1-20260105-142233-4242-9f3a0c1e.til. Each is made exclusively (no
//   file of that name may exist), so runs in two containers, both process 1
//   and started in the same second, never share one.
// - Written 1 s after the changes pause, or 4 s after the first change that
//   follows the last copy while they go on, never twice within a second.
//   The schedule runs at every pass of whichever loop runs (the binding's
//   pass step, platform/devices.h): the main loop, the menu held open, a
//   field waiting for a key, the help screen's pauses, every box. It only
//   takes the work into a buffer; a writer thread of its own writes the file
//   (temporary file, flush, rename), so no frame waits.
// - On every way out (quit, a closed window, SIGTERM, SIGHUP, SIGINT) a last
//   copy is written from the main thread and named on stderr; without
//   unsaved changes this run's copy is removed instead. A save removes it
//   too. A load or new work over unsaved changes keeps their copy (written
//   first when it is behind) and names it on stderr at once; the new work
//   gets a copy of its own when it changes.
// - A run writes and removes only the files it made itself (it keeps the
//   list), with one exception: saving a work opened from a copy retires that
//   copy, since a file of the user's now holds it. A file is a copy only
//   when a run made it: this run, or an earlier one whose list of its own
//   copies (.kept-XXXXXXXX in the folder, one name a line, kept while any
//   of its copies is) names it; a name alone never makes a file a copy. A
//   file saved under a copy's name is the user's from then on.
// - At start the newest copy is named on stderr, with the others its run
//   kept; none is ever opened by itself. Temporary files of killed writes
//   (of processes of this host that no longer run) are removed.
// - A folder that cannot be made or written, a full disk: one line on
//   stderr, once; the editor goes on.
// - In the browser the copies are kept in the editor's folder (the browser's
//   storage) as KEPTxxxx.TIL, written on the main thread (no threads there),
//   and the page names them at the next visit (web/recovery.js); the lines
//   go to the page's console log.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace app::recovery {

// --- the parts that need no disk (app/recovery/recovery_names.cpp) ---

// The folder for the copies: $XDG_STATE_HOME/tilesmith/recovery when that
// is absolute, else $HOME/.local/state/tilesmith/recovery; "" when neither
// gives an absolute path.
std::string folder_for(const char* xdg_state_home, const char* home);

// The copy's name for a work whose file is file_name ("untitled" for none):
// the name without a .til ending (of any case), cut to 64 bytes, then the
// start time, the process and the random part (8 hex digits).
std::string copy_name(const std::string& file_name, const std::tm& start, long pid, uint32_t random);
// Copies of this version and of earlier ones (which ended in the process).
bool is_copy_name(const std::string& name);
// The part of a copy's name that its run gives every copy it makes: the
// start time and the process ("-20260105-142233-4242-"); "" for no copy.
std::string run_of_copy(const std::string& name);

// The browser's copies, in the editor's folder beside the user's files, have
// names the name box takes (12 characters): KEPT and 4 hex digits, .TIL.
std::string short_copy_name(uint32_t random);
bool is_short_copy_name(const std::string& name);

struct Entry {
    std::string name;
    int64_t modified_ns;
};
// Newest first (by time, then name); only the names that are copies.
std::vector<std::string> copies_newest_first(const std::vector<Entry>& entries);
// What a start names: the newest copy, then the other copies of its run.
std::vector<std::string> copies_to_name(const std::vector<Entry>& entries);

// The path as a shell takes it: quoted when it holds anything but
// letters, digits and / . _ - + , : @ % =.
std::string shell_quoted(const std::string& path);

// When a copy is due, on the clock of the ClockDevice (milliseconds).
struct Schedule {
    static constexpr uint32_t QUIET_MS = 1000;     // the changes paused this long
    static constexpr uint32_t LATEST_MS = 4000;    // after the first change, at the latest
    static constexpr uint32_t LEAST_GAP_MS = 1000;  // between two copies

    bool waiting = false;  // a change that no copy holds yet
    uint32_t first_change = 0, last_change = 0;
    bool copied = false;
    uint32_t last_copy = 0;

    void changed(uint32_t now);
    bool due(uint32_t now) const;
    void copy_taken(uint32_t now);
};

// --- the folder on disk (app/recovery/recovery_folder.cpp) ---

// The copies' folder: folder_for the environment, or in the browser the
// editor's own folder (the current directory, in the browser's storage).
std::string copies_folder();
// A copy's name of this build: is_copy_name, or in the browser
// is_short_copy_name.
bool is_a_copy(const std::string& name);
// Every folder of the path that is missing, made private to the user (as
// the XDG rules want for a state folder). 0, or the errno.
int make_folder(const std::string& path);
// The copies in the folder (regular files only), with their times.
std::vector<Entry> entries_of(const std::string& folder);
// 32 random bits for a new copy's name.
uint32_t random_part();

// --- the lists of the copies each run made (app/recovery/recovery_lists.cpp) ---

// .kept- and 8 hex digits: a run's list, in the copies' folder.
bool is_list_name(const std::string& name);
// The lists of the folder (their paths), in order.
std::vector<std::string> lists_in(const std::string& folder);
// The list at `list` (a new one in the folder when "") made to hold the
// names, or removed when there are none; its path, "" when removed or
// when it could not be written.
std::string write_list(const std::string& folder, const std::string& list, const std::vector<std::string>& names);
// The list of the folder, but `except`, that names the copy; "" for none.
std::string list_holding(const std::string& folder, const std::string& name, const std::string& except);
// Takes the name out of every list of the folder but `except`.
void unlist(const std::string& folder, const std::string& name, const std::string& except);
// Takes out of every list the names whose files are gone (removed by hand);
// a list left empty goes too.
void prune_lists(const std::string& folder);
// True when the path's folder is `folder` (by device and inode, so any
// spelling of it); the path's last part in `name`.
bool in_copies_folder(const std::string& folder, const std::string& path, std::string& name);
// Every name the folder's lists hold, once each, in order.
std::vector<std::string> listed_copies(const std::string& folder);

// --- the running editor (app/recovery/recovery.cpp) ---

// At start-up, once the work exists: finds the folder, names the newest
// copy on stderr, removes dead temporaries, starts the writer, and sets the
// pass step.
void start();
// One pass of whichever loop runs: the schedule. An unchanged work costs a
// load and two comparisons. Set as the binding's pass step by start().
void pass();
// The same with the work's state given (state/work_status.h).
void after_turn(uint64_t generation, bool modified);
// Before a load or new work replaces the work: unsaved changes keep their
// copy, written now when it is behind, named on stderr; the next copy is a
// new file. Nothing without unsaved changes or before start().
void keep_replaced_work();
// After a save of the work, whose file was opened_from, to target: when
// opened_from is a copy in the recovery folder (made by this run or named by
// an earlier run's list) and not the file saved, it is removed; the user
// opened it and saved it elsewhere. The file saved is the user's, no run's
// copy, whatever its name.
void retire_copy(const std::string& opened_from, const std::string& target);
// True for a path whose save would write into the copies' folder as if it
// were the user's file: on the desktop any file of the recovery folder, in
// the browser a copy (as retire_copy judges it). Ctrl+S asks for a name
// instead.
bool is_recovery_copy(const std::string& path);
// On the way out, on the main thread: the last copy or the removal, the
// writer stopped. Does nothing when start() did not run or finish() did.
void finish();

// For tests: waits until the writer has done what it was given; the path
// of this run's copy on disk, "" for none.
std::string settle();

}  // namespace app::recovery
