#include "app/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/devices/devices.h"
#include "state/state.h"
#include "state/tile_file.h"
#include "state/work_file.h"
#include "state/work_status.h"

namespace app::recovery {

// --- the parts that need no disk ---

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

std::string copy_name(const std::string& file_name, const std::tm& start, long pid) {
    std::string base = file_name;
    if (ends_with_without_case(base, ENDING)) base.resize(base.size() - std::strlen(ENDING));
    base = cut(base, NAME_PART_MAX);
    if (base.empty()) base = "untitled";
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d-%ld", start.tm_year + 1900, start.tm_mon + 1,
                  start.tm_mday, start.tm_hour, start.tm_min, start.tm_sec, pid);
    return base + stamp + ENDING;
}

bool is_copy_name(const std::string& name) {
    const size_t ending = std::strlen(ENDING);
    if (name.size() <= ending || name.compare(name.size() - ending, ending, ENDING) != 0) return false;
    size_t at = name.size() - ending;
    return dash_and_digits_before(name, at, 1, true) &&   // the process
           dash_and_digits_before(name, at, 6, false) &&  // hour, minute, second
           dash_and_digits_before(name, at, 8, false) &&  // year, month, day
           at > 0;                                        // the work's name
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

std::vector<std::string> copies_to_remove(const std::vector<Entry>& entries, int keep) {
    std::vector<std::string> names = copies_newest_first(entries);
    if (names.size() <= static_cast<size_t>(std::max(keep, 0))) return {};
    return std::vector<std::string>(names.begin() + std::max(keep, 0), names.end());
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

// --- the running editor ---

namespace {

// What the writer is asked to do.
enum class Job { None, Write, Remove };

struct Run {
    std::string folder;
    std::tm start{};
    long pid = 0;
    // The work as the next copy writes it; the writer's while it is busy.
    std::unique_ptr<state::Work> taken;
    std::string taken_path;
    // This run's copy as it stands on disk; the writer's while it is busy.
    std::string on_disk;
    bool asked_for_copy = false;  // main thread: a copy since the last removal
    uint64_t seen_generation = 0;
    Schedule schedule;
};

// Between start and finish: a run of the editor keeps its recovery copy.
bool recovery_started = false;
Run run;
// What the two threads share. Never destroyed: a library that ends the
// program with exit() while the writer waits (Xlib when the X server goes)
// would otherwise hang in the destructor of the condition the writer waits
// on.
struct Shared {
    std::mutex lock;
    std::condition_variable wake, done;
    Job job = Job::None;
    bool busy = false, stopping = false;
};
Shared& shared = *new Shared;
std::thread* writer = nullptr;  // joined and deleted by finish
std::atomic<bool> failure_told{false};

void tell_failure(const std::string& why) {
    if (failure_told.exchange(true)) return;
    std::fprintf(stderr, "%s: cannot keep recovery copies in %s: %s; the editor goes on without them\n",
                 program_invocation_short_name, run.folder.c_str(), why.c_str());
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
        if (!is_copy_name(e->d_name) || ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        entries.push_back({e->d_name, static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec});
    }
    ::closedir(dir);
    return entries;
}

std::string failure_reason(const platform::ReplaceResult& r) {
    if (r.problem == platform::FileProblem::NotRegular) return "a file of the copy's name is in the way";
    return std::strerror(r.error);
}

void remove_copy() {
    if (!run.on_disk.empty()) ::unlink(run.on_disk.c_str());
    run.on_disk.clear();
}

// The writer's work, also done by finish() on the main thread.
void write_copy() {
    if (const int error = make_folder(run.folder)) {
        tell_failure(std::strerror(error));
        return;
    }
    platform::ReplaceResult detail;
    if (state::write_tile_file(*run.taken, run.taken_path.c_str(), detail) != state::TileFileResult::Ok) {
        tell_failure(failure_reason(detail));
        return;
    }
    if (run.on_disk != run.taken_path) remove_copy();
    run.on_disk = run.taken_path;
    for (const std::string& old : copies_to_remove(entries_of(run.folder), KEPT_COPIES)) {
        const std::string path = run.folder + "/" + old;
        if (path != run.on_disk) ::unlink(path.c_str());
    }
}

void writer_loop() {
    std::unique_lock<std::mutex> held(shared.lock);
    for (;;) {
        shared.wake.wait(held, [] { return shared.job != Job::None || shared.stopping; });
        if (shared.job == Job::None) return;  // stopping, nothing left to do
        const Job now = shared.job;
        held.unlock();
        if (now == Job::Write) write_copy();
        else remove_copy();
        held.lock();
        shared.job = Job::None;
        shared.busy = false;
        shared.done.notify_all();
    }
}

// The writer's signals go to the main thread, whose waits look for them.
void start_writer() {
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&ending, s);
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    writer = new std::thread(writer_loop);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

std::string copy_path() {
    return run.folder + "/" + copy_name(state::work_file_name(), run.start, run.pid);
}

// What a copy writes of the work: the header record, the palette and the
// tiles in use, no more (a work of one tile is taken in a microsecond).
void take_work() {
    run.taken->header = state::work.header;
    std::memcpy(run.taken->palette, state::work.palette, sizeof run.taken->palette);
    std::memcpy(run.taken->tiles, state::work.tiles, static_cast<size_t>(state::tile_count) * state::TILE_SIZE);
    run.taken_path = copy_path();
}

// Hands a job to the writer when it is free; false when it is still busy
// with the last one, which the next turn then tries again.
bool ask(Job what) {
    {
        const std::lock_guard<std::mutex> held(shared.lock);
        if (shared.busy) return false;
        if (what == Job::Write) take_work();
        shared.job = what;
        shared.busy = true;
    }
    shared.wake.notify_one();
    return true;
}

}  // namespace

void start() {
    finish();  // a run that was never finished (a test's) ends first
    run = Run{};
    failure_told = false;
    run.folder = folder_for(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    if (run.folder.empty()) {
        std::fprintf(stderr, "%s: no folder for recovery copies (HOME is not set); the editor goes on without them\n",
                     program_invocation_short_name);
        return;
    }
    const std::vector<std::string> copies = copies_newest_first(entries_of(run.folder));
    if (!copies.empty()) {
        const std::string path = shell_quoted(run.folder + "/" + copies[0]);
        std::fprintf(stderr, "%s: unsaved work of an earlier run was kept in %s; open it with: tilesmith %s\n",
                     program_invocation_short_name, path.c_str(), path.c_str());
    }
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &run.start);
    run.pid = static_cast<long>(getpid());
    run.taken = std::make_unique<state::Work>();
    run.seen_generation = state::work_generation();
    shared.stopping = false;
    shared.busy = false;
    shared.job = Job::None;
    start_writer();
    recovery_started = true;
}

void after_turn(uint64_t generation, bool modified) {
    // An unchanged work costs two comparisons.
    if (!recovery_started || (generation == run.seen_generation && !run.schedule.waiting &&
                     (modified || !run.asked_for_copy)))
        return;
    if (!modified) {
        run.seen_generation = generation;
        run.schedule.waiting = false;
        if (run.asked_for_copy && ask(Job::Remove)) run.asked_for_copy = false;
        return;
    }
    const uint32_t now = platform::clock().ticks_ms();
    if (generation != run.seen_generation) {
        run.seen_generation = generation;
        run.schedule.changed(now);
    }
    if (run.schedule.due(now) && ask(Job::Write)) {
        run.schedule.copy_taken(now);
        run.asked_for_copy = true;
    }
}

void finish() {
    if (!recovery_started) return;
    recovery_started = false;
    {
        const std::lock_guard<std::mutex> held(shared.lock);
        shared.stopping = true;
    }
    shared.wake.notify_one();
    writer->join();
    delete writer;
    writer = nullptr;

    if (!state::work_modified()) {
        remove_copy();
    } else {
        take_work();
        write_copy();
        const std::string path = shell_quoted(run.on_disk);
        if (run.on_disk == run.taken_path)
            std::fprintf(stderr, "%s: unsaved work kept in %s; open it with: tilesmith %s\n",
                         program_invocation_short_name, path.c_str(), path.c_str());
        else if (!run.on_disk.empty())
            std::fprintf(stderr, "%s: the last changes could not be kept; an earlier copy of the work is in %s; "
                         "open it with: tilesmith %s\n",
                         program_invocation_short_name, path.c_str(), path.c_str());
    }
    run.taken.reset();
}

std::string settle() {
    std::unique_lock<std::mutex> held(shared.lock);
    shared.done.wait(held, [] { return !shared.busy; });
    return run.on_disk;
}

}  // namespace app::recovery
