// The lists of the copies each run made, in the copies' folder
// (app/recovery/recovery.h): what makes a file a copy, where a name alone
// never does (in the browser the copies stand among the user's own files).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "app/recovery/recovery.h"
#include "platform/files/replace_file.h"

namespace app::recovery {

namespace {

constexpr const char* LIST_PREFIX = ".kept-";
constexpr size_t LIST_NAME_SIZE = 14;           // .kept- and 8 hex digits
constexpr off_t LIST_MAX_BYTES = 64 * 1024;     // a run makes a few copies
constexpr const char* LIST_HEAD = "# tilesmith: the recovery copies of one run\n";
constexpr int NAME_ATTEMPTS = 20;

bool hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string text_of(const std::vector<std::string>& names) {
    std::string text = LIST_HEAD;
    for (const std::string& n : names) text += n + "\n";
    return text;
}

// The copies' names a list holds (any other line is passed over); false
// for a file that cannot be a list (not a regular file, too large, not
// readable), which is then left alone.
bool read_list(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    std::string text;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= LIST_MAX_BYTES;
    if (ok) {
        text.resize(static_cast<size_t>(st.st_size));
        const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
        ok = n == static_cast<ssize_t>(text.size());
    }
    ::close(fd);
    if (!ok) return false;
    for (size_t from = 0; from < text.size();) {
        const size_t end = std::min(text.find('\n', from), text.size());
        const std::string line = text.substr(from, end - from);
        if (is_a_copy(line)) names.push_back(line);
        from = end + 1;
    }
    return true;
}

bool regular_file(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool is_list_name(const std::string& name) {
    return name.size() == LIST_NAME_SIZE && name.compare(0, 6, LIST_PREFIX) == 0 &&
           std::all_of(name.begin() + 6, name.end(), hex_digit);
}

std::vector<std::string> lists_in(const std::string& folder) {
    std::vector<std::string> lists;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return lists;
    while (const dirent* e = ::readdir(dir))
        if (is_list_name(e->d_name)) lists.push_back(folder + "/" + e->d_name);
    ::closedir(dir);
    std::sort(lists.begin(), lists.end());
    return lists;
}

std::string write_list(const std::string& folder, const std::string& list, const std::vector<std::string>& names) {
    if (names.empty()) {
        if (!list.empty()) ::unlink(list.c_str());
        return "";
    }
    const std::string text = text_of(names);
    const std::vector<platform::FilePart> parts = {{text.data(), text.size()}};
    if (!list.empty()) return platform::replace_file(list, parts).ok() ? list : "";
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%08x", LIST_PREFIX, static_cast<unsigned>(random_part()));
        const std::string path = folder + "/" + name;
        const platform::ReplaceResult r = platform::create_file(path, parts);
        if (r.ok()) return path;
        if (r.error != EEXIST) break;
    }
    return "";
}

std::string list_holding(const std::string& folder, const std::string& name, const std::string& except) {
    for (const std::string& list : lists_in(folder)) {
        std::vector<std::string> names;
        if (list == except || !read_list(list, names)) continue;
        if (std::find(names.begin(), names.end(), name) != names.end()) return list;
    }
    return "";
}

void unlist(const std::string& folder, const std::string& name, const std::string& except) {
    for (const std::string& list : lists_in(folder)) {
        std::vector<std::string> names;
        if (list == except || !read_list(list, names)) continue;
        const auto gone = std::remove(names.begin(), names.end(), name);
        if (gone == names.end()) continue;
        names.erase(gone, names.end());
        write_list(folder, list, names);
    }
}

void prune_lists(const std::string& folder) {
    for (const std::string& list : lists_in(folder)) {
        std::vector<std::string> names, there;
        if (!read_list(list, names)) continue;
        for (const std::string& n : names)
            if (regular_file(folder + "/" + n)) there.push_back(n);
        if (there != names || there.empty()) write_list(folder, list, there);
    }
}

bool in_copies_folder(const std::string& folder, const std::string& path, std::string& name) {
    const size_t slash = path.find_last_of('/');
    name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (folder.empty() || name.empty()) return false;
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
    struct stat a, b;
    return ::stat(folder.c_str(), &a) == 0 && ::stat(dir.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

std::vector<std::string> listed_copies(const std::string& folder) {
    std::vector<std::string> all;
    for (const std::string& list : lists_in(folder)) {
        std::vector<std::string> names;
        if (read_list(list, names)) all.insert(all.end(), names.begin(), names.end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

}  // namespace app::recovery
