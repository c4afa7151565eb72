#include "app/commands/file_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands/chooser.h"
#include "app/screens/dialogs.h"
#include "app/screens/editor.h"
#include "app/screens/map_screen.h"
#include "app/recovery/recovery.h"
#include "colour/palette.h"
#include "gfx/language.h"
#include "platform/devices/desktop.h"
#include "platform/files/supplied_files.h"
#include "platform/files/names.h"
#include "state/history.h"
#include "state/map.h"
#include "state/map_file.h"
#include "state/state.h"
#include "state/tile_file.h"
#include "state/work_file.h"
#include "state/work_status.h"

namespace app {

using namespace state;

namespace {

constexpr gfx::Text SAVE_FAILED = TR("저장하지 못했습니다.");
constexpr gfx::Text LOAD_FAILED = TR("불러오지 못했습니다.");
constexpr gfx::Text BAD_COUNT = TR("타일 수가 틀립니다.");
// Several files of the folder have the name typed, but for case.
constexpr gfx::Text SEVERAL_NAMES = TR("같은이름이 여럿입니다");
// The work's file was written by someone else since this editor read or
// wrote it (another editor of the same file): replace it all the same?
constexpr gfx::Text CHANGED_ON_DISK = TR("파일이 바뀌었습니다.");
constexpr gfx::Text REPLACE_ANYWAY = TR("그래도 덮어쓸까요?");
// The work was loaded, its map file was not: the map is empty, or the cells
// of tiles beyond the work's count are.
constexpr gfx::Text MAP_DAMAGED = TR("지도가 손상됐습니다.");
constexpr gfx::Text MAP_CELLS_EMPTIED = TR("없는 타일의 칸을 비움");

// The work in a file as a load reads it, before it replaces the editor's:
// a file that cannot be read changes nothing, and the work it would replace
// keeps its recovery copy first.
Work incoming;
TileMap incoming_map;

// The map file of a work's file: the one rule (state/map_file.h).
std::string map_beside(const std::string& work_path) { return map_file_path(work_path); }

// Why a file could not be opened for a load, as the command line tells it.
std::string why_not_opened(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "it cannot be opened";
}

// A map file that a load could not take whole: one line on stderr and the
// load's notice, naming the map file. The work is loaded all the same, and
// unmodified: nothing is written until the user changes something.
void tell_map_read(const std::string& map_path, MapFileResult result, int dropped) {
    const char* name = program_invocation_short_name;
    if (result == MapFileResult::Damaged || result == MapFileResult::CannotOpen) {
        const std::string why = result == MapFileResult::Damaged ? std::string("the map file is damaged")
                                                                 : "the map file cannot be read: " + why_not_opened(map_path);
        std::fprintf(stderr, "%s: %s: %s; the work opens with an empty map\n", name, map_path.c_str(), why.c_str());
        show_notice(MAP_DAMAGED, notice_line(map_path).c_str());
    } else if (result == MapFileResult::Ok && dropped > 0) {
        std::fprintf(stderr, "%s: %s: %d cells hold tiles beyond the work's %d; they are emptied\n", name,
                     map_path.c_str(), dropped, static_cast<int>(tile_count));
        show_notice(MAP_CELLS_EMPTIED, notice_line(map_path).c_str());
    }
}

// The load itself; shown_name is the notice's second line. on_stderr: a
// refused file is also told on stderr, before the notice waits for a click,
// with on_stderr after the reason; nullptr: the notice alone.
void load_work(const std::string& path, const std::string& shown_name, const char* on_stderr) {
    // A short file is read as far as it goes over the work as it stands.
    incoming = work;
    const TileFileResult result = read_tile_file(incoming, path.c_str());
    if (result == TileFileResult::Ok || result == TileFileResult::Short) {
        const std::string map_path = map_beside(path);
        int dropped = 0;
        const MapFileResult map_result =
            read_map_file(incoming_map, map_path.c_str(), incoming.header.tile_count, dropped);
        recovery::keep_replaced_work();
        work = incoming;
        work_map = incoming_map;
        reset_map_view();
        current_tile = 0;
        colour::set_palette(Palette);
        note_work_replaced(path);
        platform::desktop().add_recent_file(path, TILE_FILE_TYPE);
        tell_map_read(map_path, map_result, dropped);
        return;
    }
    const bool bad_count = result == TileFileResult::BadCount;
    if (on_stderr) {
        const std::string why = bad_count ? std::string("damaged: its tile count is not 1 to 1000")
                                          : "cannot be loaded: " + why_not_opened(path);
        std::fprintf(stderr, "%s: %s: %s%s\n", program_invocation_short_name, path.empty() ? "''" : path.c_str(),
                     why.c_str(), on_stderr);
    }
    show_notice(bad_count ? BAD_COUNT : LOAD_FAILED, shown_name.c_str());
}

}  // namespace

std::string notice_line(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string line = slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
    if (line.size() > 21) line.resize(21);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80) c = '?';
    return line;
}

std::string file_for_typed_name(const char* name) {
    const platform::FoundName found = platform::find_name(name);
    if (found.found != platform::NameFound::Several) return found.path;
    show_notice(SEVERAL_NAMES, name);
    return "";
}

namespace {

// The save itself, through the file-replacement routine; shown_name is the
// failure notice's second line. tell: a refusal is also told on stderr.
void save_work(const std::string& target, const char* shown_name, bool tell) {
    const auto refused = [&](const std::string& why) {
        if (tell) std::fprintf(stderr, "%s: %s: cannot be saved: %s\n", program_invocation_short_name, target.c_str(), why.c_str());
        show_notice(SAVE_FAILED, shown_name);
    };
    // The supplied files' names are never a work's, in any case and in any
    // folder: the next start there would take the work for colours or a font.
    if (platform::is_supplied_file_name(target) || platform::is_supplied_file_in_use(target))
        return refused("the name is one of the editor's own files (STAND.PAL, HFONT.FNT, EFONT.FNT)");
    // "No" writes nothing, and the work stays as modified as it was.
    if ((work_file_changed_on_disk(target) || work_map_file_changed_on_disk(target)) &&
        !confirm_box(CHANGED_ON_DISK, REPLACE_ANYWAY))
        return;
    // The map's file goes with the work's, the map's last (docs/MAP-FILE.md).
    const std::string map_target = map_beside(target);
    platform::ReplaceResult detail;
    const TileFileResult written = map_file_needed(work_map, map_target)
                                       ? write_tile_and_map_files(work, target.c_str(), work_map, map_target, detail)
                                       : write_tile_file(work, target.c_str(), detail);
    if (written != TileFileResult::Ok) {
        if (!detail.replaced.empty()) {
            // The work's file was replaced before the map's rename failed:
            // the record is the file's, and the file is this editor's.
            note_work_rewritten(&work.header, sizeof work.header);
            if (target == work_file()) set_work_file(target);
        }
        return refused(detail.error ? std::strerror(detail.error) : "it is not a regular file");
    }
    // The record now holds the signature and colours the file holds: no
    // change of the user's, and no step to undo.
    note_work_rewritten(&work.header, sizeof work.header);
    const std::string opened_from = work_file();
    note_work_saved();
    set_work_file(target);
    platform::desktop().add_recent_file(target, TILE_FILE_TYPE);
    // A work opened from a recovery copy is now in a file of the user's.
    recovery::retire_copy(opened_from, target);
}

}  // namespace

void save_tile_file() {
    char name[FILE_NAME_MAX + 1];
    prompt_file_name(name);
    if (name[0] == 0) return;
    // A name that nothing has, but for case, is written as typed: a new file
    // in capitals.
    const std::string target = file_for_typed_name(name);
    if (target.empty()) return;
    save_work(target, name, false);
}

void save_to_work_file() {
    // A copy: the save sets the work's file anew.
    const std::string target = work_file();
    // A work opened from a recovery copy has no file of the user's yet.
    if (target.empty() || recovery::is_recovery_copy(target)) return save_work_as_chosen();
    save_work(target, notice_line(target).c_str(), false);
}

void save_tile_file_at(const std::string& path) { save_work(path, notice_line(path).c_str(), true); }

void load_tile_file() {
    char name[FILE_NAME_MAX + 1];
    prompt_file_name(name);
    if (name[0] == 0) return;
    const std::string path = file_for_typed_name(name);
    if (!path.empty()) load_work(path, name, nullptr);
}

void load_tile_file_at(const std::string& path) { load_work(path, notice_line(path), ""); }

void load_tile_file_at_start(const std::string& path) {
    // The notice stands over the editor screen, as it would over the menu.
    draw_editor_frame();
    draw_editor_contents();
    load_work(path, notice_line(path), "; starting with a new work");
}

}  // namespace app
