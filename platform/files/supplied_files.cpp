/*
 * Turns a supplied file's name into a path: it builds a list of directories, probes the copy in
 * each until one passes, and records that copy's identity so that a later save can be tested
 * against it. Two pieces of process-wide state link the functions. The program's directory must be
 * set by note_program_location before a lookup, or the places derived from it are left out. The
 * list of copies handed out is filled by supplied_file and read by is_supplied_file_in_use.
 */
#include "platform/files/supplied_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <vector>

// The installed data directory as seen from the directory of the installed
// executable; the build sets it from its install layout.
#ifndef TILESMITH_DATA_FROM_BIN
#define TILESMITH_DATA_FROM_BIN "../share/tilesmith"
#endif

namespace platform {

namespace {

// Empty until note_program_location succeeds, and also when the executable's path has no slash.
std::string program_dir;

// The copies handed out, by device and inode.
struct FileId {
    dev_t device;
    ino_t inode;
};
// Identity is kept rather than the path, so that another spelling of it or a link to the file
// still matches.
std::vector<FileId> handed_out;

void note_handed_out(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return;
    for (const FileId& id : handed_out)
        if (id.device == st.st_dev && id.inode == st.st_ino) return;
    handed_out.push_back({st.st_dev, st.st_ino});
}

// The least a copy must hold to be taken: what its loader reads. Data past
// that is ignored by the loaders, so a longer file is fine.
struct SuppliedFile {
    const char* name;
    long long least_bytes;
};
// The sums give 768, 11520 and 4096 bytes. Lookups compare these names exactly, while
// is_supplied_file_name ignores case.
constexpr SuppliedFile SUPPLIED_FILES[] = {
    {"STAND.PAL", 256 * 3},
    {"HFONT.FNT", 5120 + 2816 + 3584},
    {"EFONT.FNT", 4096},
};

// An unlisted name gets 0, which lets a regular file of any size pass the length check.
long long least_bytes(const char* name) {
    for (const SuppliedFile& f : SUPPLIED_FILES)
        if (std::strcmp(f.name, name) == 0) return f.least_bytes;
    return 0;
}

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Empty when neither variable holds an absolute path; places() drops that entry.
std::string data_home() {
    // Relative values are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tilesmith";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/tilesmith";
    return "";
}

// When either directory cannot be examined the texts are compared instead, so a place that does
// not exist still appears once in the list of places searched.
bool same_directory(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return a == b;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// "." stands for the current directory; the others are absolute.
std::vector<std::string> places() {
    std::vector<std::string> candidates{"."};
    if (!program_dir.empty()) candidates.push_back(program_dir);
    candidates.push_back(data_home());
    // With the default layout, /opt/bin becomes /opt/bin/../share/tilesmith and then
    // /opt/share/tilesmith. The normalising works on the text alone and needs no existing
    // directory.
    if (!program_dir.empty())
        candidates.push_back(
            std::filesystem::path(program_dir + "/" + TILESMITH_DATA_FROM_BIN).lexically_normal().string());
#ifdef TILESMITH_DATA_DIR
    // A build whose data lie at a fixed place (the web build's files are
    // built into its module there).
    candidates.push_back(TILESMITH_DATA_DIR);
#endif
    // The first of two equal places stays, which keeps the search order. Started from the build
    // folder, "." and the program's directory are one place, and a bad copy there is reported
    // once.
    std::vector<std::string> unique;
    for (const std::string& c : candidates) {
        if (c.empty()) continue;
        bool seen = false;
        for (const std::string& u : unique) seen = seen || same_directory(c, u);
        if (!seen) unique.push_back(c);
    }
    return unique;
}

// Unusable means the reason is already on stderr, Missing that nothing was printed; the search
// goes on after both.
enum class Copy { Usable, Missing, Unusable };

bool begins_with_tile_signature(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    char start[sizeof TILE_FILE_SIGNATURE];
    const ssize_t n = ::read(fd, start, sizeof start);
    ::close(fd);
    // The comparison includes the closing zero byte. A file shorter than 21 bytes gives a short
    // read and so does not match.
    return n == static_cast<ssize_t>(sizeof start) && std::memcmp(start, TILE_FILE_SIGNATURE, sizeof start) == 0;
}

// Opened without blocking, so that a FIFO never stalls start-up; a missing
// copy (or a directory on the way that is not one) says nothing.
Copy check_copy(const std::string& path, long long least) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Copy::Missing;
        std::fprintf(stderr, "%s: %s: cannot open: %s; skipped\n", program_invocation_short_name, path.c_str(),
                     std::strerror(errno));
        return Copy::Unusable;
    }
    struct stat st;
    // Kept in a flag so that the descriptor is closed whatever the answer.
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!known) {
        std::fprintf(stderr, "%s: %s: cannot read its size; skipped\n", program_invocation_short_name, path.c_str());
        return Copy::Unusable;
    }
    if (!S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "%s: %s: %s, not a regular file; skipped\n", program_invocation_short_name, path.c_str(),
                     kind_of(st.st_mode));
        return Copy::Unusable;
    }
    // This opens the path again, so it comes after the check for a regular file. It comes before
    // the length check so that a short tile file is reported as a tile file.
    if (begins_with_tile_signature(path)) {
        std::fprintf(stderr, "%s: %s: a tile file, not a supplied file; skipped\n", program_invocation_short_name,
                     path.c_str());
        return Copy::Unusable;
    }
    if (st.st_size < least) {
        std::fprintf(stderr, "%s: %s: %lld bytes, too short (at least %lld); skipped\n",
                     program_invocation_short_name, path.c_str(), static_cast<long long>(st.st_size), least);
        return Copy::Unusable;
    }
    return Copy::Usable;
}

}  // namespace

void note_program_location(const char* executable) {
    std::string p;
    if (executable) {
        p = executable;
    } else {
        char path[PATH_MAX];
        // readlink adds no terminating zero, so the string is built from the returned length. On
        // failure the directory noted earlier stays.
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n <= 0) return;
        p.assign(path, static_cast<size_t>(n));
    }
    // /opt/bin/tilesmith gives /opt/bin; a bare tilesmith gives an empty directory.
    const auto slash = p.rfind('/');
    program_dir = slash == std::string::npos ? std::string() : p.substr(0, slash);
}

std::string supplied_file(const char* name) {
    const long long least = least_bytes(name);
    const std::vector<std::string> searched = places();
    for (const std::string& dir : searched) {
        const std::string shown = dir + "/" + name;
        if (check_copy(shown, least) == Copy::Usable) {
            note_handed_out(shown);
            // A copy in the current directory is returned as the bare name, without "./".
            return dir == "." ? std::string(name) : shown;
        }
    }
    std::string list;
    for (const std::string& dir : searched)
        list += (list.empty() ? "" : ", ") + (dir == "." ? std::string("the current directory") : dir);
    std::fprintf(stderr, "%s: no usable %s; searched %s\n", program_invocation_short_name, name, list.c_str());
    return "";
}

bool is_supplied_file_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const SuppliedFile& f : SUPPLIED_FILES)
        if (::strcasecmp(name.c_str(), f.name) == 0) return true;
    return false;
}

bool is_supplied_file_in_use(const std::string& path) {
    struct stat st;
    // A path that cannot be examined, such as a new file's, is not in use.
    if (::stat(path.c_str(), &st) != 0) return false;
    for (const FileId& id : handed_out)
        if (id.device == st.st_dev && id.inode == st.st_ino) return true;
    return false;
}

}  // namespace platform
