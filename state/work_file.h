// The file the work belongs to: the path it was last saved to or loaded
// from, as the user gave it; empty for a work that has none yet (at start,
// after new work). The window title and the recovery copy are named after it.
#pragma once

#include <cstdint>
#include <string>

namespace state {

// What was on disk under a path when it was last read or written: a file
// that differs in any of these has been changed by someone else since. The
// status-change time is the one no program can set back: a file rewritten
// in place at its old size, its modification time put back (touch -d,
// cp -p, rsync -t), still differs in it.
struct FileSeen {
    bool exists = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modified_ns = 0, changed_ns = 0;
    bool operator==(const FileSeen&) const = default;
};
FileSeen file_on_disk(const std::string& path);

const std::string& work_file();
// The work's file becomes `path`, as it is on disk now (just read or
// written). The load and new work go through note_work_replaced
// (state/work_status.h), which calls it.
void set_work_file(const std::string& path);
// The file as the work's history kept it (an undo or redo of a load).
void restore_work_file(const std::string& path, const FileSeen& seen);
const FileSeen& work_file_seen();
// What was on disk under the work's map file (state/map_file.h) when the
// work's file was last read or written (set_work_file looks at both).
const FileSeen& work_map_file_seen();
void restore_work_map_file_seen(const FileSeen& seen);
// The work's map file: state::map_file_path of the work's file, "" for a
// work without one. The one place that names it.
std::string work_map_file();
// As work_file_changed_on_disk, for the map file beside `target`: true when
// target is the work's file and a map file is there now that is not what
// this editor last saw there (written since, or made since there was none).
bool work_map_file_changed_on_disk(const std::string& target);
// True when `target` is the work's file and what is on disk there is not
// what this editor last read or wrote: another program (another editor of
// the same file) has written it since. A file that has gone is no change.
bool work_file_changed_on_disk(const std::string& target);

// The last part of the path, or "untitled" for a work without a file.
std::string work_file_name();

}  // namespace state
