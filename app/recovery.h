// The recovery copy. While the work has changes that no file holds, the
// editor keeps a copy of it, a tile file like any other, in
// $XDG_STATE_HOME/tilesmith/recovery/ (~/.local/state/tilesmith/recovery/
// when that is unset or not absolute), so that a crash, a kill or a closed
// session loses at most the last few seconds of work.
//
// - One copy per run, named after the work's file (or "untitled"), the
//   run's start time and its process: LEVEL1-20260105-142233-4242.til.
// - Written 1 s after the changes pause, or 4 s after the first change that
//   follows the last copy while they go on, never twice within a second.
//   The main loop only takes the work into a buffer; a writer thread of its
//   own writes the file (temporary file, flush, rename), so no frame waits.
// - On every way out (quit, a closed window, SIGTERM, SIGHUP, SIGINT) a last
//   copy is written from the main thread and named on stderr; without
//   unsaved changes this run's copy is removed instead. A save removes it
//   too. The 20 newest copies of the folder are kept, older ones deleted.
// - At start the newest copy is named on stderr; none is ever opened by
//   itself.
// - A folder that cannot be made or written, a full disk: one line on
//   stderr, once; the editor goes on. Only the copies' own names in that
//   folder are ever written or removed.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace app::recovery {

inline constexpr int KEPT_COPIES = 20;

// --- the parts that need no disk ---

// The folder for the copies: $XDG_STATE_HOME/tilesmith/recovery when that
// is absolute, else $HOME/.local/state/tilesmith/recovery; "" when neither
// gives an absolute path.
std::string folder_for(const char* xdg_state_home, const char* home);

// The copy's name for a work whose file is file_name ("untitled" for none):
// the name without a .til ending (of any case), cut to 64 bytes, then the
// start time and the process.
std::string copy_name(const std::string& file_name, const std::tm& start, long pid);
bool is_copy_name(const std::string& name);

struct Entry {
    std::string name;
    int64_t modified_ns;
};
// Newest first (by time, then name); only the names that are copies.
std::vector<std::string> copies_newest_first(const std::vector<Entry>& entries);
// The copies beyond the `keep` newest.
std::vector<std::string> copies_to_remove(const std::vector<Entry>& entries, int keep);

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

// --- the running editor ---

// At start-up, once the work exists: finds the folder, names the newest
// copy on stderr, starts the writer.
void start();
// Once per turn of the main loop, with the work's state (state/work_status.h).
void after_turn(uint64_t generation, bool modified);
// On the way out, on the main thread: the last copy or the removal, the
// writer stopped. Does nothing when start() did not run or finish() did.
void finish();

// For tests: waits until the writer has done what it was given; the path
// of this run's copy on disk, "" for none.
std::string settle();

}  // namespace app::recovery
