// The recovery copy's parts that need no disk: its folder, its names, what
// a start names, the schedule (app/recovery/recovery.h).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/recovery/recovery.h"

namespace app::recovery {

namespace {

constexpr size_t NAME_PART_MAX = 64;
constexpr char ENDING[] = ".til";

std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool ends_with_without_case(const std::string& s, const char* ending) {
    const size_t n = std::strlen(ending);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != ending[i]) return false;
    return true;
}

// Cuts at most `limit` bytes, never inside a UTF-8 sequence.
std::string cut(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// Digits from s[at - count] to s[at - 1], and a '-' before them.
bool dash_and_digits_before(const std::string& s, size_t& at, size_t count, bool at_least) {
    size_t digits = 0;
    while (at > 0 && std::isdigit(static_cast<unsigned char>(s[at - 1])) && (at_least || digits < count)) {
        --at;
        ++digits;
    }
    if (at_least ? digits < count : digits != count) return false;
    if (at == 0 || s[at - 1] != '-') return false;
    --at;
    return true;
}

}  // namespace

std::string folder_for(const char* xdg_state_home, const char* home) {
    // Relative values are to be ignored, as the XDG base directory rules say.
    const char* base = xdg_state_home && xdg_state_home[0] == '/' ? xdg_state_home
                       : home && home[0] == '/'                   ? home
                                                                  : nullptr;
    if (!base) return "";
    std::string folder = without_trailing_slashes(base);
    if (folder == "/") folder.clear();
    return folder + (base == xdg_state_home ? "/tilesmith/recovery" : "/.local/state/tilesmith/recovery");
}

std::string copy_name(const std::string& file_name, const std::tm& start, long pid, uint32_t random) {
    std::string base = file_name;
    if (ends_with_without_case(base, ENDING)) base.resize(base.size() - std::strlen(ENDING));
    base = cut(base, NAME_PART_MAX);
    if (base.empty()) base = "untitled";
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d-%ld-%08x", start.tm_year + 1900, start.tm_mon + 1,
                  start.tm_mday, start.tm_hour, start.tm_min, start.tm_sec, pid, static_cast<unsigned>(random));
    return base + stamp + ENDING;
}

namespace {

// Where the run's part of a copy's name begins (its '-' before the date),
// and where it ends (after the '-' that follows the process: the random
// part's dash, or the ending's start for an earlier version's copy); false
// for a name that is no copy.
bool find_run_part(const std::string& name, size_t& from, size_t& to) {
    const size_t ending = std::strlen(ENDING);
    if (name.size() <= ending || name.compare(name.size() - ending, ending, ENDING) != 0) return false;
    const size_t stem = name.size() - ending;
    // This version's: ...-PROCESS-XXXXXXXX.til, 8 lowercase hex digits.
    size_t at = stem;
    size_t hex = 0;
    while (at > 0 && hex < 8 && std::isxdigit(static_cast<unsigned char>(name[at - 1])) &&
           !std::isupper(static_cast<unsigned char>(name[at - 1]))) {
        --at;
        ++hex;
    }
    if (hex == 8 && at > 0 && name[at - 1] == '-') {
        size_t run = at - 1;
        to = at;
        if (dash_and_digits_before(name, run, 1, true) && dash_and_digits_before(name, run, 6, false) &&
            dash_and_digits_before(name, run, 8, false) && run > 0) {
            from = run;
            return true;
        }
    }
    // An earlier version's: ...-PROCESS.til.
    at = stem;
    to = stem;
    if (dash_and_digits_before(name, at, 1, true) && dash_and_digits_before(name, at, 6, false) &&
        dash_and_digits_before(name, at, 8, false) && at > 0) {
        from = at;
        return true;
    }
    return false;
}

}  // namespace

bool is_copy_name(const std::string& name) {
    size_t from, to;
    return find_run_part(name, from, to);
}

std::string run_of_copy(const std::string& name) {
    size_t from, to;
    if (!find_run_part(name, from, to)) return "";
    std::string run = name.substr(from, to - from);
    if (run.back() != '-') run += '-';
    return run;
}

std::string short_copy_name(uint32_t random) {
    char name[16];
    std::snprintf(name, sizeof name, "KEPT%04X.TIL", static_cast<unsigned>(random & 0xFFFF));
    return name;
}

bool is_short_copy_name(const std::string& name) {
    if (name.size() != 12 || name.compare(0, 4, "KEPT") != 0 || name.compare(8, 4, ".TIL") != 0) return false;
    return std::all_of(name.begin() + 4, name.begin() + 8, [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
    });
}

std::vector<std::string> copies_newest_first(const std::vector<Entry>& entries) {
    std::vector<Entry> copies;
    for (const Entry& e : entries)
        if (is_copy_name(e.name)) copies.push_back(e);
    std::sort(copies.begin(), copies.end(), [](const Entry& a, const Entry& b) {
        return a.modified_ns != b.modified_ns ? a.modified_ns > b.modified_ns : a.name > b.name;
    });
    std::vector<std::string> names;
    for (const Entry& e : copies) names.push_back(e.name);
    return names;
}

std::vector<std::string> copies_to_name(const std::vector<Entry>& entries) {
    const std::vector<std::string> newest = copies_newest_first(entries);
    if (newest.empty()) return {};
    const std::string run = run_of_copy(newest[0]);
    std::vector<std::string> named{newest[0]};
    for (size_t i = 1; i < newest.size(); ++i)
        if (run_of_copy(newest[i]) == run) named.push_back(newest[i]);
    return named;
}

std::string shell_quoted(const std::string& path) {
    const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/._-+,:@%=", c);
    });
    if (plain) return path;
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void Schedule::changed(uint32_t now) {
    if (!waiting) first_change = now;
    waiting = true;
    last_change = now;
}

bool Schedule::due(uint32_t now) const {
    if (!waiting) return false;
    if (copied && now - last_copy < LEAST_GAP_MS) return false;
    return now - last_change >= QUIET_MS || now - first_change >= LATEST_MS;
}

void Schedule::copy_taken(uint32_t now) {
    waiting = false;
    copied = true;
    last_copy = now;
}

}  // namespace app::recovery
