#include "state/work_file.h"

#include <sys/stat.h>

#include "state/map_file.h"

namespace state {

namespace {
std::string path;
FileSeen seen, map_seen;

// True when target names the work's file (the same file under another
// spelling of its path counts as well).
bool is_work_file(const std::string& target, const FileSeen& now) {
    const FileSeen mine = file_on_disk(path);
    return target == path || (mine.exists && now.exists && mine.device == now.device && mine.inode == now.inode);
}
}  // namespace

FileSeen file_on_disk(const std::string& p) {
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) != 0) return {};
    const auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
            ns(st.st_mtim), ns(st.st_ctim)};
}

const std::string& work_file() { return path; }

void set_work_file(const std::string& p) {
    path = p;
    seen = file_on_disk(p);
    map_seen = file_on_disk(work_map_file());
}

void restore_work_file(const std::string& p, const FileSeen& s) {
    path = p;
    seen = s;
}

const FileSeen& work_file_seen() { return seen; }

const FileSeen& work_map_file_seen() { return map_seen; }

void restore_work_map_file_seen(const FileSeen& s) { map_seen = s; }

std::string work_map_file() { return path.empty() ? std::string() : map_file_path(path); }

bool work_map_file_changed_on_disk(const std::string& target) {
    if (path.empty() || !seen.exists) return false;
    const FileSeen now = file_on_disk(map_file_path(target));
    return now.exists && is_work_file(target, file_on_disk(target)) && now != map_seen;
}

bool work_file_changed_on_disk(const std::string& target) {
    if (path.empty() || !seen.exists) return false;
    const FileSeen now = file_on_disk(target);
    if (!now.exists) return false;
    // The same file under another spelling of its path counts as well.
    const FileSeen mine = file_on_disk(path);
    const bool same_name = target == path || (mine.exists && mine.device == now.device && mine.inode == now.inode);
    return same_name && now != seen;
}

std::string work_file_name() {
    if (path.empty()) return "untitled";
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace state
