// The recovery copies' folder on disk: where it is, making it, the copies
// it holds, and the random part of a new copy's name (app/recovery/recovery.h).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if __has_include(<sys/random.h>) && !defined(__EMSCRIPTEN__)
#include <sys/random.h>
#define HAS_GETRANDOM 1
#endif

#include <cerrno>
#include <cstdlib>

#include "app/recovery/recovery.h"
#include "platform/devices/devices.h"

namespace app::recovery {

// The folder of the copies: the state folder, or in the browser the editor's
// own folder (the current directory, in the browser's storage).
std::string copies_folder() {
#ifdef __EMSCRIPTEN__
    char here[4096];
    return ::getcwd(here, sizeof here) ? std::string(here) : std::string();
#else
    return folder_for(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
#endif
}

bool is_a_copy(const std::string& name) {
#ifdef __EMSCRIPTEN__
    return is_short_copy_name(name);
#else
    return is_copy_name(name);
#endif
}

uint32_t random_part() {
#ifdef HAS_GETRANDOM
    uint32_t r = 0;
    if (::getrandom(&r, sizeof r, 0) == static_cast<ssize_t>(sizeof r)) return r;
#endif
    // The browser: its own generator, seeded at the page's start.
    static uint32_t state = platform::clock().random_seed() | 1;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state ^ platform::clock().ticks_ms();
}

// Every folder of the path that is missing, private to the user as the XDG
// rules want for a state folder. 0, or the errno.
int make_folder(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

std::vector<Entry> entries_of(const std::string& folder) {
    std::vector<Entry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return entries;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st;
        if (!is_a_copy(e->d_name) || ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        entries.push_back({e->d_name, static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec});
    }
    ::closedir(dir);
    return entries;
}

}  // namespace app::recovery
