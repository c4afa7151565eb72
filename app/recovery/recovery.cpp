// The recovery copy of the running editor: the schedule at every pass, the
// writer thread, the copies this run made, the way out (app/recovery/recovery.h).
#include "app/recovery/recovery.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/devices/devices.h"
#include "platform/files/replace_file.h"
#include "state/map.h"
#include "state/map_file.h"
#include "state/state.h"
#include "state/tile_file.h"
#include "state/work_file.h"
#include "state/work_status.h"

namespace app::recovery {

namespace {

// Names tried for a new copy before the folder counts as unwritable.
constexpr int NAME_ATTEMPTS = 20;

// What the writer is asked to do.
enum class Job { None, Write, Remove };

struct Run {
    std::string folder;
    std::tm start{};
    long pid = 0;
    // The work as the next copy writes it, and the name of the work's file
    // then; the writer's while it is busy.
    std::unique_ptr<state::Work> taken;
    std::unique_ptr<state::TileMap> taken_map;
    std::string taken_file_name;
    // The copy of the work as it stands on disk, and the work's file name
    // it was made for; the writer's while it is busy.
    std::string on_disk, on_disk_file_name;
    // Every file this run made; the only ones it ever replaces or removes.
    // Its list in the folder names them, for the runs after it.
    std::vector<std::string> made;
    std::string list;
    bool asked_for_copy = false;  // main thread: a copy since the last removal
    uint64_t seen_generation = 0;
    bool modified = false;  // as it was at seen_generation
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
[[maybe_unused]] std::thread* writer = nullptr;  // joined and deleted by finish (no thread in the browser)
std::atomic<bool> failure_told{false};

// The lines the user is told: stderr; the browser's page shows its own, and
// takes stderr for errors, so there they go to the console log.
#ifdef __EMSCRIPTEN__
#define TOLD stdout
#else
#define TOLD stderr
#endif

void tell_failure(const std::string& why) {
    if (failure_told.exchange(true)) return;
    std::fprintf(TOLD, "%s: cannot keep recovery copies in %s: %s; the editor goes on without them\n",
                 program_invocation_short_name, run.folder.c_str(), why.c_str());
}

std::string failure_reason(const platform::ReplaceResult& r) {
    if (r.problem == platform::FileProblem::NotRegular) return "a file of the copy's name is in the way";
    return std::strerror(r.error);
}

bool made_here(const std::string& path) { return std::find(run.made.begin(), run.made.end(), path) != run.made.end(); }

std::string last_part(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// A copy's map file: beside it, named by the rule of every work's map.
std::string map_of(const std::string& copy) { return state::map_file_path(copy); }

// The run's list in the folder, as `made` stands now. It names the copies;
// a copy's map file goes with its copy and is not named.
void keep_list() {
    std::vector<std::string> names;
    for (const std::string& p : run.made) {
        bool a_map = false;
        for (const std::string& q : run.made) a_map |= q != p && map_of(q) == p;
        if (!a_map) names.push_back(last_part(p));
    }
    run.list = write_list(run.folder, run.list, names);
}

void forget(const std::string& path) {
    const size_t before = run.made.size();
    run.made.erase(std::remove(run.made.begin(), run.made.end(), path), run.made.end());
    if (run.made.size() != before) keep_list();
}

// The copy and its map file, when this run made them.
void remove_copy() {
    if (!run.on_disk.empty() && made_here(run.on_disk)) {
        ::unlink(run.on_disk.c_str());
        forget(run.on_disk);
    }
    if (!run.on_disk.empty() && made_here(map_of(run.on_disk))) {
        ::unlink(map_of(run.on_disk).c_str());
        forget(map_of(run.on_disk));
    }
    run.on_disk.clear();
}

// The map of the work taken, beside the copy at `path`, by the rule of a
// save (state/map_file.h): a copy of a work without a map has none.
bool write_copy_map(const std::string& path) {
    const std::string map_path = map_of(path);
    if (!state::map_file_needed(*run.taken_map, map_path)) return true;
    const platform::ReplaceResult detail = state::write_map_file(*run.taken_map, map_path);
    if (!detail.ok()) {
        tell_failure(failure_reason(detail));
        return false;
    }
    if (!made_here(map_path)) run.made.push_back(map_path);
    return true;
}

// A new copy under a name no file has; "" when none could be made.
std::string create_copy() {
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
#ifdef __EMSCRIPTEN__
        const std::string path = run.folder + "/" + short_copy_name(random_part());
#else
        const std::string path =
            run.folder + "/" + copy_name(run.taken_file_name, run.start, run.pid, random_part());
#endif
        platform::ReplaceResult detail;
        if (state::write_new_tile_file(*run.taken, path.c_str(), detail) == state::TileFileResult::Ok) {
            run.made.push_back(path);
            keep_list();
            return path;
        }
        if (detail.error != EEXIST) {
            tell_failure(failure_reason(detail));
            return "";
        }
    }
    tell_failure("no free name for a copy");
    return "";
}

// The writer's work, also done on the main thread when the writer is idle:
// the copy of the work rewritten, or a new one made (the first, or the work's
// file name changed) and the last one removed. False when the copy on disk
// (if any) is behind the work taken.
bool write_copy() {
    if (const int error = make_folder(run.folder)) {
        tell_failure(std::strerror(error));
        return false;
    }
    if (!run.on_disk.empty() && run.on_disk_file_name == run.taken_file_name && made_here(run.on_disk)) {
        platform::ReplaceResult detail;
        const std::string map_path = map_of(run.on_disk);
        const bool with_map = state::map_file_needed(*run.taken_map, map_path);
        const state::TileFileResult written =
            with_map ? state::write_tile_and_map_files(*run.taken, run.on_disk.c_str(), *run.taken_map, map_path, detail)
                     : state::write_tile_file(*run.taken, run.on_disk.c_str(), detail);
        if (written == state::TileFileResult::Ok) {
            if (with_map && !made_here(map_path)) run.made.push_back(map_path);
            return true;
        }
        tell_failure(failure_reason(detail));
        return false;
    }
    const std::string made = create_copy();
    if (made.empty()) return false;
    // The new copy's map, then the last copy's files go.
    const bool map_written = write_copy_map(made);
    remove_copy();
    run.on_disk = made;
    run.on_disk_file_name = run.taken_file_name;
    return map_written;
}

#ifndef __EMSCRIPTEN__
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
#endif

// What a copy writes of the work: the header record, the palette and the
// tiles in use, no more (a work of one tile is taken in a microsecond).
void take_work() {
    run.taken->header = state::work.header;
    std::memcpy(run.taken->palette, state::work.palette, sizeof run.taken->palette);
    std::memcpy(run.taken->tiles, state::work.tiles, static_cast<size_t>(state::tile_count) * state::TILE_SIZE);
    // The map's size and rows in use (the map file holds no more).
    const state::TileMap& m = state::work_map;
    std::memcpy(run.taken_map.get(), &m, offsetof(state::TileMap, cells) + sizeof(state::MapCell) * state::MAP_SIDE_LIMIT * m.height);
    run.taken_file_name = state::work_file_name();
}

// Hands a job to the writer when it is free; false when it is still busy
// with the last one, which the next pass then tries again. Without threads
// (the browser) the job is done at once.
bool ask(Job what) {
#ifdef __EMSCRIPTEN__
    if (what == Job::Write) {
        take_work();
        write_copy();
    } else {
        remove_copy();
    }
    return true;
#else
    {
        const std::lock_guard<std::mutex> held(shared.lock);
        if (shared.busy) return false;
        if (what == Job::Write) take_work();
        shared.job = what;
        shared.busy = true;
    }
    shared.wake.notify_one();
    return true;
#endif
}

void wait_for_writer() {
    std::unique_lock<std::mutex> held(shared.lock);
    shared.done.wait(held, [] { return !shared.busy; });
}

// The line that names the copy that holds the work as it was left
// (current: with its last changes).
void name_kept_copy(bool current) {
    const std::string path = shell_quoted(run.on_disk);
    if (run.on_disk.empty()) return;
    if (current)
        std::fprintf(TOLD, "%s: unsaved work kept in %s; open it with: tilesmith %s\n",
                     program_invocation_short_name, path.c_str(), path.c_str());
    else
        std::fprintf(TOLD, "%s: the last changes could not be kept; an earlier copy of the work is in %s; "
                     "open it with: tilesmith %s\n",
                     program_invocation_short_name, path.c_str(), path.c_str());
}

// The work as it stands, in its copy, on the main thread (the writer idle).
bool write_now() {
    take_work();
    return write_copy();
}

}  // namespace

void start() {
    finish();  // a run that was never finished (a test's) ends first
    run = Run{};
    failure_told = false;
    run.folder = copies_folder();
    if (run.folder.empty()) {
        std::fprintf(TOLD, "%s: no folder for recovery copies (HOME is not set); the editor goes on without them\n",
                     program_invocation_short_name);
        return;
    }
    // Writes killed midway (a kill -9 during a flush) leave their temporary
    // files; those of processes that are gone are of no use to anyone.
    platform::remove_dead_temporaries_in(run.folder);
    // Copies removed by hand leave their names in their runs' lists.
    prune_lists(run.folder);
    for (const std::string& name : copies_to_name(entries_of(run.folder))) {
        const std::string path = shell_quoted(run.folder + "/" + name);
        std::fprintf(TOLD, "%s: unsaved work of an earlier run was kept in %s; open it with: tilesmith %s\n",
                     program_invocation_short_name, path.c_str(), path.c_str());
    }
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &run.start);
    run.pid = static_cast<long>(getpid());
    run.taken = std::make_unique<state::Work>();
    // Not zeroed (2 MB): a copy takes the map's size and the rows in use,
    // and writes no more than those.
    run.taken_map.reset(new state::TileMap);
    run.seen_generation = state::work_generation();
    run.modified = state::work_modified();
    shared.stopping = false;
    shared.busy = false;
    shared.job = Job::None;
#ifndef __EMSCRIPTEN__
    start_writer();
#endif
    recovery_started = true;
    platform::set_pass_step(pass);
}

void pass() {
    if (!recovery_started) return;
    const uint64_t generation = state::work_generation();
    if (generation == run.seen_generation) {
        // An unchanged work: a load and two comparisons.
        if (!run.schedule.waiting && (run.modified || !run.asked_for_copy)) return;
    } else {
        // Whether the work is modified changes only with the generation (a
        // stroke still held changes it too, and ends in a new generation).
        run.modified = state::work_modified();
    }
    after_turn(generation, run.modified);
}

void after_turn(uint64_t generation, bool modified) {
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

void keep_replaced_work() {
    if (!recovery_started || !state::work_modified()) return;
    wait_for_writer();
    // Behind the work (changes not copied yet, or never copied): written now.
    const bool behind = run.schedule.waiting || run.on_disk.empty() ||
                        run.on_disk_file_name != state::work_file_name() ||
                        state::work_generation() != run.seen_generation;
    name_kept_copy(behind ? write_now() : true);
    // The copy is the replaced work's now: this run leaves it in place.
    run.on_disk.clear();
    run.on_disk_file_name.clear();
    run.asked_for_copy = false;
    run.schedule = Schedule{};
}

namespace {

// The copy of the folder of that name: this run's (its path), or "" for
// another's or none.
std::string own_copy(const std::string& name) {
    for (const std::string& p : run.made)
        if (last_part(p) == name) return p;
    return "";
}

// A copy that some run made: a copy's name, and this run's or listed (the
// writer idle).
bool made_by_a_run(const std::string& folder, const std::string& name) {
    if (!is_a_copy(name)) return false;
    if (recovery_started && !own_copy(name).empty()) return true;
    return !list_holding(folder, name, recovery_started ? run.list : "").empty();
}

// No run's copy any more: out of this run's list (and no longer the copy it
// writes) and out of every other run's. The writer is idle (the callers
// wait for it).
void disown(const std::string& folder, const std::string& name) {
    if (recovery_started) {
        const std::string mine = own_copy(name);
        if (!mine.empty()) {
            forget(mine);
            if (run.on_disk == mine) run.on_disk.clear();
        }
    }
    unlist(folder, name, recovery_started ? run.list : "");
}

}  // namespace

void retire_copy(const std::string& opened_from, const std::string& target) {
    // The list of this run's copies is the writer's while it works.
    if (recovery_started) wait_for_writer();
    const std::string folder = copies_folder();
    std::string name;
    // Saved under a copy's name (in the browser the copies stand among the
    // user's files): the file is the user's now.
    if (in_copies_folder(folder, target, name) && made_by_a_run(folder, name)) disown(folder, name);
    if (opened_from.empty() || !in_copies_folder(folder, opened_from, name) || !made_by_a_run(folder, name)) return;
    struct stat copy, saved;
    if (::lstat(opened_from.c_str(), &copy) != 0 || !S_ISREG(copy.st_mode)) return;
    // Saved over the copy itself: it is the user's file now.
    if (::stat(target.c_str(), &saved) == 0 && saved.st_dev == copy.st_dev && saved.st_ino == copy.st_ino) return;
    ::unlink(opened_from.c_str());
    // Its map file goes with it.
    const std::string map_path = map_of(opened_from);
    struct stat map_copy;
    if (::lstat(map_path.c_str(), &map_copy) == 0 && S_ISREG(map_copy.st_mode)) ::unlink(map_path.c_str());
    if (recovery_started) forget(map_path);
    disown(folder, name);
}

bool is_recovery_copy(const std::string& path) {
    if (recovery_started) wait_for_writer();
    std::string name;
    const std::string folder = copies_folder();
    if (!in_copies_folder(folder, path, name)) return false;
#ifdef __EMSCRIPTEN__
    return made_by_a_run(folder, name);
#else
    return true;
#endif
}

void finish() {
    if (!recovery_started) return;
    recovery_started = false;
    platform::set_pass_step(nullptr);
#ifndef __EMSCRIPTEN__
    {
        const std::lock_guard<std::mutex> held(shared.lock);
        shared.stopping = true;
    }
    shared.wake.notify_one();
    writer->join();
    delete writer;
    writer = nullptr;
#endif

    if (!state::work_modified()) {
        remove_copy();
    } else {
        name_kept_copy(write_now());
    }
    run.taken.reset();
    run.taken_map.reset();
}

std::string settle() {
    wait_for_writer();
    return run.on_disk;
}

}  // namespace app::recovery
