#include "platform/files/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <mutex>

#include "platform/files/storage.h"

namespace platform {

int (*rename_for_tests)(const char* from, const char* to) = nullptr;

const std::string& temp_owner_tag() {
    static const std::string tag = [] {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
        std::string t;
        for (const char* c = host; *c && t.size() < 32; ++c)
            t += std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' ? *c : '_';
        if (t.empty()) t = "host";
        struct stat ns {};
        const unsigned long long space = ::stat("/proc/self/ns/pid", &ns) == 0 ? ns.st_ino : 0;
        return t + "_" + std::to_string(space);
    }();
    return tag;
}

FileProblem problem_of(int error) {
    switch (error) {
        case 0: return FileProblem::None;
        case EACCES:
        case EPERM: return FileProblem::Permission;
        case EROFS: return FileProblem::ReadOnly;
        case ENOSPC:
        case EDQUOT: return FileProblem::NoSpace;
        case EFBIG: return FileProblem::TooLarge;
        case ENOENT:
        case ENOTDIR: return FileProblem::Missing;
        case EISDIR: return FileProblem::NotRegular;
        default: return FileProblem::Other;
    }
}

namespace {

// The kernel's own limit on the links of one path.
constexpr int MAX_LINKS = 40;
// Of the target's name, as much as goes into the temporary file's name, so
// that a long name cannot make it longer than a name may be.
constexpr size_t TEMP_BASE_MAX = 32;
// Tries for a temporary name that no file has.
constexpr int CREATE_ATTEMPTS = 100;

// A file size limit makes the kernel send SIGXFSZ, whose default action ends
// the program mid-save; while a save runs, the write fails instead. The
// disposition belongs to the whole process and saves may run on two threads
// at once (the editor's and its recovery copy's), so the first save in
// ignores the signal and the last one out puts the disposition back.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        const std::lock_guard<std::mutex> hold(lock_);
        if (saves_++ > 0) return;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved_ = sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored() {
        const std::lock_guard<std::mutex> hold(lock_);
        if (--saves_ == 0 && saved_) sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    static inline std::mutex lock_;
    static inline int saves_ = 0;
    static inline struct sigaction previous_ {};
    static inline bool saved_ = false;
};

std::string directory_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that opening `name` for writing would write: `name` itself, or
// where its links lead, which need not exist yet. 0, or the errno.
int follow_links(const std::string& name, std::string& path) {
    path = name;
    for (int links = 0;; ++links) {
        struct stat l {};
        if (::lstat(path.c_str(), &l) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(l.st_mode)) return 0;
        if (links == MAX_LINKS) return ELOOP;
        char to[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), to, sizeof to);
        if (n < 0) return errno;
        if (static_cast<size_t>(n) == sizeof to) return ENAMETOOLONG;
        const std::string target(to, static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        path = target[0] == '/' || slash == std::string::npos ? target
                                                                : path.substr(0, slash + 1) + target;
    }
}

std::string temp_prefix(const std::string& target) {
    std::string prefix = ".";
    prefix += base_name(target).substr(0, TEMP_BASE_MAX);
    return prefix += '.';
}

// Digits at name[at...], at most 9 of them; false for none.
bool digits_at(const std::string& name, size_t& at, long& value) {
    const size_t from = at;
    value = 0;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9' && at - from < 9)
        value = value * 10 + (name[at++] - '0');
    return at > from;
}

// The process that made the temporary file `name`, when it is one of this
// host and process namespace's: prefix, then PID "-" SERIAL "." TAG ".tmp";
// 0 otherwise. An empty prefix takes any ".NAME." before the process.
long temp_owner(const std::string& name, const std::string& prefix) {
    const std::string ending = "." + temp_owner_tag() + ".tmp";
    if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
        return 0;
    size_t at = 0;
    if (!prefix.empty()) {
        if (name.compare(0, prefix.size(), prefix) != 0) return 0;
        at = prefix.size();
    } else {
        // ".NAME." with a name of at least one byte: the last dot before the
        // process number ends it.
        if (name[0] != '.') return 0;
        const size_t dash = name.rfind('-', name.size() - ending.size());
        if (dash == std::string::npos) return 0;
        const size_t dot = name.rfind('.', dash);
        if (dot == std::string::npos || dot < 2) return 0;
        at = dot + 1;
    }
    long pid = 0, serial = 0;
    if (!digits_at(name, at, pid) || at >= name.size() || name[at++] != '-' || !digits_at(name, at, serial))
        return 0;
    return at == name.size() - ending.size() ? pid : 0;
}

// Removes, in the folder, the temporary files of `prefix` (all of the
// routine's with "") whose process no longer runs.
void remove_dead_temporaries_of(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = temp_owner(name, prefix);
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

// Temporary files of this target left by processes that are gone: a save
// killed between creating its file and renaming it. The files of a live
// process, another editor saving the same name at this moment, stay.
void remove_dead_temporaries(const std::string& target) {
    remove_dead_temporaries_of(directory_of(target), temp_prefix(target));
}

// A new, empty file beside the target with a name that no other file has.
int create_beside(const std::string& target, std::string& temp) {
    static std::atomic<unsigned> serial = 0;
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string prefix = dir + temp_prefix(target) + std::to_string(getpid()) + "-";
    const std::string ending = "." + temp_owner_tag() + ".tmp";
    for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
        temp = prefix + std::to_string(++serial) + ending;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool write_fully(int fd, const void* from, size_t n) {
    const auto* p = static_cast<const uint8_t*>(from);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return false;
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Owner first: a change of owner may clear set-id bits that the mode then
// puts back. A file system without Unix modes (FAT) refuses fchmod but gives
// every file the same mode, which is then kept all the same.
int keep_owner_and_mode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return errno;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return errno;
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        const int error = errno;
        if (::fstat(fd, &now) != 0 || (now.st_mode & 07777) != (old.st_mode & 07777)) return error;
    }
    return 0;
}

// The directory entry of a rename reaches the disk only when the directory
// itself is flushed. Nothing is lost when that fails: the file is in place,
// and only a crash in the next moments could bring the old one back.
void flush_directory_of(const std::string& target) {
    const int fd = ::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// One output on its way: its temporary file written whole, not yet renamed.
struct Pending {
    std::string target;  // the file replaced, links followed
    std::string temp;
};

ReplaceResult failure(ReplaceStep step, int error, size_t output) {
    ReplaceResult r;
    r.failed = step;
    r.error = error;
    r.problem = problem_of(error);
    r.output = output;
    return r;
}

ReplaceResult not_regular(size_t output) {
    ReplaceResult r = failure(ReplaceStep::Target, 0, output);
    r.problem = FileProblem::NotRegular;
    return r;
}

// Everything up to the rename. On failure nothing of it is left.
ReplaceResult prepare(const FileOutput& out, size_t index, Pending& pending, bool only_new = false) {
    if (out.path.empty()) return failure(ReplaceStep::Target, ENOENT, index);
    if (only_new) {
        pending.target = out.path;
        struct stat any {};
        if (::lstat(out.path.c_str(), &any) == 0) return failure(ReplaceStep::Target, EEXIST, index);
    } else if (const int error = follow_links(out.path, pending.target)) {
        return failure(ReplaceStep::Target, error, index);
    }
    struct stat old {};
    const bool replacing = ::stat(pending.target.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) return failure(ReplaceStep::Target, errno, index);
    if (replacing && !S_ISREG(old.st_mode)) return not_regular(index);
    if (replacing && ::faccessat(AT_FDCWD, pending.target.c_str(), W_OK, AT_EACCESS) != 0)
        return failure(ReplaceStep::Target, errno, index);

    remove_dead_temporaries(pending.target);
    const int fd = create_beside(pending.target, pending.temp);
    if (fd < 0) return failure(ReplaceStep::Create, errno, index);

    ReplaceStep step = ReplaceStep::Owner;
    int error = replacing ? keep_owner_and_mode(fd, old) : 0;
    if (!error) {
        step = ReplaceStep::Write;
        for (const FilePart& part : out.parts)
            if (!write_fully(fd, part.data, part.size)) {
                error = errno;
                break;
            }
        if (!error && ::fsync(fd) != 0) error = errno;
    }
    if (::close(fd) != 0 && !error) error = errno;
    if (error) {
        ::unlink(pending.temp.c_str());
        return failure(step, error, index);
    }
    return {};
}

// Puts `from` in place at `to` only if no file has that name: at once where
// the file system can (renameat2), else by a second link and the removal of
// the first. 0, or the errno (EEXIST when the name is taken).
int rename_no_replace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has neither, and one thread: look, then move.
    struct stat any {};
    if (::lstat(to, &any) == 0) return EEXIST;
    return ::rename(from, to) == 0 ? 0 : errno;
#endif
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    if (::link(from, to) != 0) return errno;
    ::unlink(from);
    return 0;
}

}  // namespace

void remove_dead_temporaries_in(const std::string& folder) { remove_dead_temporaries_of(folder, ""); }

ReplaceResult create_file(const std::string& path, const std::vector<FilePart>& parts) {
    FileSizeSignalIgnored file_size_signal;
    Pending pending;
    ReplaceResult r = prepare(FileOutput{path, parts}, 0, pending, true);
    if (!r.ok()) return r;
    if (const int error = rename_no_replace(pending.temp.c_str(), pending.target.c_str())) {
        ::unlink(pending.temp.c_str());
        return failure(error == EEXIST ? ReplaceStep::Target : ReplaceStep::Rename, error, 0);
    }
    flush_directory_of(pending.target);
    file_written(pending.target.c_str());
    return {};
}

ReplaceResult replace_file(const std::string& path, const std::vector<FilePart>& parts) {
    return replace_files({FileOutput{path, parts}});
}

ReplaceResult replace_files(const std::vector<FileOutput>& outputs) {
    FileSizeSignalIgnored file_size_signal;
    std::vector<Pending> pending(outputs.size());
    for (size_t i = 0; i < outputs.size(); ++i) {
        ReplaceResult r = prepare(outputs[i], i, pending[i]);
        if (!r.ok()) {
            for (size_t j = 0; j < i; ++j) ::unlink(pending[j].temp.c_str());
            return r;
        }
    }
    ReplaceResult result;
    size_t renamed = 0;
    for (; renamed < outputs.size(); ++renamed) {
        const Pending& p = pending[renamed];
        const int status = rename_for_tests ? rename_for_tests(p.temp.c_str(), p.target.c_str())
                                            : ::rename(p.temp.c_str(), p.target.c_str());
        if (status != 0) {
            result = failure(ReplaceStep::Rename, errno, renamed);
            for (size_t j = renamed; j < outputs.size(); ++j) ::unlink(pending[j].temp.c_str());
            for (size_t j = 0; j < renamed; ++j) result.replaced.push_back(outputs[j].path);
            break;
        }
    }
    for (size_t i = 0; i < renamed; ++i) {
        if (i == 0 || directory_of(pending[i].target) != directory_of(pending[i - 1].target))
            flush_directory_of(pending[i].target);
        file_written(pending[i].target.c_str());
    }
    return result;
}

}  // namespace platform
