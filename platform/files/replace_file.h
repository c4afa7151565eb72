// Replacing a file whole: the one way the system writes a file (the tile
// file, tilekit's outputs). Files are the system's second seam beside
// devices.h: read and written directly, not through a device.
//
// The new content goes to a temporary file beside the target, named
// .NAME.PID-N.TAG.tmp (TAG: temp_owner_tag below), written whole and flushed
// to disk, and only then renamed over the target, so that the target holds
// its old content or its new one, also after a crash. Then the directory is
// flushed too. A temporary file of that name left by a process that is no
// longer alive (a killed save) is removed at the next save; only files of
// this host and process namespace are judged so, since a process number
// means nothing elsewhere.
//
// - A replaced file keeps its mode, owner and group, or it is not replaced:
//   a user who may write a file of someone else cannot make a new file of
//   theirs, and saving would silently change who owns the work and who may
//   read it. A new file is made 0666 less the umask, like any other.
// - A name that is a symbolic link is followed as a plain open would follow
//   it, also when it points to no file yet: the file it names is the one
//   written, and the link stays.
// - A file the user may not write is not replaced, as a plain open for
//   writing would refuse it; nor is anything that is not a regular file.
// - While the routine runs, a file size limit makes the write fail instead of
//   ending the program.
// - On every failure the temporary files are removed and the targets are as
//   they were, but for the outputs of replace_files already renamed when a
//   later rename fails (ReplaceResult::replaced names them).
// - Two threads may replace files at once (the editor's save and its
//   recovery copy), as long as they write different targets.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// A piece of a file's new content; the pieces are written one after another.
struct FilePart {
    const void* data;
    size_t size;
};

struct FileOutput {
    std::string path;
    std::vector<FilePart> parts;
};

// What the errno of a failed step means for the user.
enum class FileProblem {
    None,
    NotRegular,  // the target is a directory, a device, a FIFO...
    Permission,  // EACCES, EPERM
    ReadOnly,    // EROFS: a read-only file system
    NoSpace,     // ENOSPC, EDQUOT
    TooLarge,    // EFBIG: beyond a file size limit
    Missing,     // ENOENT, ENOTDIR: a folder of the path is not there
    Other,       // see the errno
};

FileProblem problem_of(int error);

enum class ReplaceStep {
    Done,    // every output replaced
    Target,  // looking at the target: its links, its kind, may it be written
    Create,  // making the temporary file beside it
    Owner,   // giving it the target's owner, group and mode
    Write,   // writing it whole and flushing it
    Rename,  // putting it in place
};

struct ReplaceResult {
    ReplaceStep failed = ReplaceStep::Done;
    FileProblem problem = FileProblem::None;
    int error = 0;      // the errno of the failure; 0 for NotRegular
    size_t output = 0;  // the output that failed, as an index into the list
    // The outputs (their paths as given) that were already in place when a
    // later rename failed; they hold their new content.
    std::vector<std::string> replaced;

    bool ok() const { return failed == ReplaceStep::Done; }
};

ReplaceResult replace_file(const std::string& path, const std::vector<FilePart>& parts);

// A new file, never one that exists: as replace_file, but the temporary file
// is put in place only if nothing has the name (links are not followed), in
// one step, so that two processes can never both make it. A name that is
// taken fails at ReplaceStep::Target with EEXIST, and nothing is written.
ReplaceResult create_file(const std::string& path, const std::vector<FilePart>& parts);

// The host and process namespace in every temporary file's name: the host's
// name (letters, digits and '-'; others as '_'), '_', and the number of the
// process namespace (0 when it cannot be read). Containers on one host, with
// processes numbered from 1 each, get different tags.
const std::string& temp_owner_tag();

// Removes the folder's temporary files of this routine, of any target, whose
// process no longer runs (with this host's and namespace's tag).
void remove_dead_temporaries_in(const std::string& folder);

// Several outputs, all or nothing as far as the system allows: every one is
// written to its temporary file first, and only when all of them are whole
// are they renamed into place, in order.
ReplaceResult replace_files(const std::vector<FileOutput>& outputs);

// For tests: when set, called instead of rename(2) to put each output in
// place, so that a test can make one of the renames fail.
extern int (*rename_for_tests)(const char* from, const char* to);

}  // namespace platform
