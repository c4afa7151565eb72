/*
 * Resolves a typed name against the disk: an exact lookup first, then a scan of its folder for
 * entries that differ only in ASCII case. A match is used only when it is the sole one, so the
 * result never depends on directory order.
 */
#include "platform/files/names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace platform {

namespace {

// Bytes outside A to Z pass unchanged, so UTF-8 letters must match exactly.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_without_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

}  // namespace

std::vector<std::string> names_matching(const std::string& name, const std::vector<std::string>& entries) {
    std::vector<std::string> matches;
    for (const std::string& e : entries)
        if (same_without_case(e, name)) matches.push_back(e);
    return matches;
}

FoundName find_name(const std::string& typed) {
    struct stat st;
    // A link to nothing is there too: what opens it says what is wrong.
    if (typed.empty() || ::lstat(typed.c_str(), &st) == 0 || errno != ENOENT) return {NameFound::AsTyped, typed};
    const size_t slash = typed.rfind('/');
    // The root keeps its slash: "/WORK.TIL" gives folder "/", while "maps/WORK.TIL" gives "maps"
    // and prefix "maps/".
    const std::string folder = slash == std::string::npos ? "." : typed.substr(0, slash == 0 ? 1 : slash);
    const std::string prefix = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
    const std::string last = typed.substr(slash == std::string::npos ? 0 : slash + 1);

    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {NameFound::Missing, typed};
    std::vector<std::string> entries;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") entries.push_back(name);
    }
    ::closedir(dir);

    const std::vector<std::string> matches = names_matching(last, entries);
    if (matches.empty()) return {NameFound::Missing, typed};
    if (matches.size() > 1) return {NameFound::Several, typed};
    // The prefix goes back on as typed; only the last part takes the disk's spelling.
    return {NameFound::Matched, prefix + matches[0]};
}

}  // namespace platform
