#include "app/language/language.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/language/text_places.h"
#include "gfx/language.h"
#include "platform/files/supplied_files.h"

// "en;de": set by the build from the catalogues in po/.
#ifndef TILESMITH_LANGUAGES
#define TILESMITH_LANGUAGES ""
#endif

namespace app {

const std::vector<std::string>& built_languages() {
    static const std::vector<std::string> languages = [] {
        std::vector<std::string> v;
        const std::string list = TILESMITH_LANGUAGES;
        for (size_t from = 0; from < list.size();) {
            const size_t end = std::min(list.find(';', from), list.size());
            if (end > from) v.push_back(list.substr(from, end - from));
            from = end + 1;
        }
        return v;
    }();
    return languages;
}

bool known_language(const std::string& language) {
    if (language == "ko") return true;
    for (const std::string& l : built_languages())
        if (l == language) return true;
    return false;
}

namespace {

const char* environment(const char* name) { return std::getenv(name); }

void tell(const std::string& line) {
    std::fprintf(stderr, "%s: %s; the original texts are shown\n", program_invocation_short_name, line.c_str());
}

// A catalogue is small, a few kilobytes: a file larger than any catalogue
// can be is refused before a byte of it is read (the per-user locale folder
// is anyone's to write in). "" when read, else why not.
std::string read_whole(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return "cannot be read";
    struct stat st;
    std::string why;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) why = "not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > gfx::CATALOGUE_MAX_BYTES)
        why = "larger than a catalogue can be (" + std::to_string(gfx::CATALOGUE_MAX_BYTES / 1024) + " KB)";
    // One byte past the largest catalogue: a file that grows meanwhile is
    // refused too.
    for (char chunk[4096]; why.empty();) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = "cannot be read";
        if (n <= 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
        if (bytes.size() > gfx::CATALOGUE_MAX_BYTES)
            why = "larger than a catalogue can be (" + std::to_string(gfx::CATALOGUE_MAX_BYTES / 1024) + " KB)";
    }
    ::close(fd);
    return why;
}

// One line for the translations refused for one reason: their count and
// the first of them.
void tell_refused(const std::string& path, const std::vector<std::string>& ids, const char* why) {
    if (ids.empty()) return;
    const std::string count = ids.size() == 1 ? "1 translation" : std::to_string(ids.size()) + " translations";
    std::fprintf(stderr, "%s: %s: %s %s (%s\"%s\"); %s shown\n", program_invocation_short_name, path.c_str(),
                 count.c_str(), why, ids.size() == 1 ? "" : "the first: ", ids[0].c_str(),
                 ids.size() == 1 ? "its original is" : "their originals are");
}

}  // namespace

void start_language(const std::string& forced) {
    gfx::use_originals();
    const std::string language = forced.empty() ? gfx::choose_language(environment, built_languages()) : forced;
    if (language.empty() || language == "ko") return;

    std::string searched;
    const std::string path = platform::catalogue_file(language, searched);
    if (path.empty()) return tell("no catalogue for '" + language + "' (searched " + searched + ")");
    std::string bytes;
    if (const std::string why = read_whole(path, bytes); !why.empty()) return tell(path + ": " + why);
    gfx::Catalogue catalogue;
    std::string why;
    if (!gfx::read_mo(std::move(bytes), catalogue, why)) return tell(path + ": " + why);
    const gfx::Refused refused = gfx::use_catalogue(catalogue);
    tell_refused(path, refused.undrawable, "with characters the fonts lack");
    tell_refused(path, refused.too_long, "longer than a line of the screen");
    keep_texts_in_boxes();
}

}  // namespace app
