#include "app/commands/chooser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/commands/file_commands.h"
#include "app/commands/import.h"
#include "app/screens/dialogs.h"
#include "app/commands/undo.h"
#include "app/screens/editor.h"
#include "gfx/language.h"
#include "input/mouse.h"
#include "platform/devices/desktop.h"
#include "platform/devices/devices.h"
#include "platform/files/supplied_files.h"
#include "state/work_file.h"

namespace app {

namespace {

using platform::ChooserAnswer;
using platform::ChooserFilter;
using platform::ChooserRequest;

// What this run has learnt: the session has no chooser (said once), and the
// folder of the last picture chosen.
bool chooser_absent = false;
std::string picture_folder;

enum class Outcome { Chosen, Nothing, NoChooser };
enum class Asked { OpenWork, SaveWork, OpenPicture };

// The desktop program and the tests ask the desktop's chooser; the page,
// which has none, asks with the name box as it always did, and holds
// nothing of the request.
#if TILESMITH_HAVE_CHOOSER

// Texts the desktop shows in its chooser, in the interface's language.
constexpr gfx::Text OPEN_WORK = TR("타일 파일 열기");
constexpr gfx::Text SAVE_WORK = TR("다른 이름으로 저장");
constexpr gfx::Text OPEN_PICTURE = TR("그림 가져오기");
constexpr gfx::Text TILE_FILES = TR("타일 파일");
constexpr gfx::Text PICTURES = TR("그림");
constexpr gfx::Text ALL_FILES = TR("모든 파일");

// A text in UTF-8, as the desktop takes it: the original as the source
// writes it, or the translation shown, its syllables (Johab, as drawn)
// turned back into UTF-8.
std::string utf8_of(const gfx::Text& t) {
    const char* shown = t;
    if (shown == t.original()) return t.msgid();
    std::string out;
    for (const char* p = shown; *p; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        if (!p[1]) break;  // a syllable cut short
        const unsigned code = b << 8 | static_cast<unsigned char>(*++p);
        const unsigned initial = ((code >> 10) & 0x1F) - 2, medial_code = (code >> 5) & 0x1F, final_code = code & 0x1F;
        unsigned medial = 0;
        while (medial < 21 && gfx::johab_detail::MEDIAL_CODE[medial] != medial_code) ++medial;
        const unsigned final_ = final_code <= 1 ? 0 : (final_code <= 17 ? final_code - 1 : final_code - 2);
        const unsigned cp = 0xAC00 + (initial * 21 + medial) * 28 + final_;
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The desktop's patterns tell case: both are listed.
ChooserFilter all_files() { return {utf8_of(ALL_FILES), {"*"}, {}}; }

// The folder of a path, absolute (a relative one is the current
// directory's); the current directory for a path without one.
std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : (slash == 0 ? "/" : path.substr(0, slash));
    if (!folder.empty() && folder[0] == '/') return folder;
    char here[4096];
    if (!::getcwd(here, sizeof here)) return folder.empty() ? "" : folder;
    return folder.empty() ? here : std::string(here) + "/" + folder;
}

// What the chooser is asked for each key. Apart from the wait, so that the
// web build's waits (which can suspend) hold none of it.
[[gnu::noinline]] ChooserRequest request_for(Asked asked) {
    ChooserRequest request;
    request.folder = folder_of(state::work_file());
    switch (asked) {
        case Asked::OpenWork:
        case Asked::SaveWork:
            request.title = utf8_of(asked == Asked::OpenWork ? OPEN_WORK : SAVE_WORK);
            request.filters = {{utf8_of(TILE_FILES), {"*.til", "*.TIL"}, {TILE_FILE_TYPE}}, all_files()};
            if (asked == Asked::OpenWork) break;
            request.action = platform::ChooserAction::Save;
            request.name = state::work_file().empty() ? "untitled.til" : state::work_file_name();
            break;
        case Asked::OpenPicture:
            request.title = utf8_of(OPEN_PICTURE);
            if (!picture_folder.empty()) request.folder = picture_folder;
            // Every format the pick reads (colour/picture.h), which knows
            // a file by its content: the patterns only help the chooser.
            request.filters = {{utf8_of(PICTURES),
                                {"*.png", "*.PNG", "*.bmp", "*.BMP", "*.pcx", "*.PCX", "*.gif", "*.GIF", "*.lbm",
                                 "*.LBM", "*.iff", "*.IFF", "*.bbm", "*.BBM", "*.tga", "*.TGA", "*.qoi", "*.QOI",
                                 "*.pnm", "*.PNM", "*.pbm", "*.PBM", "*.pgm", "*.PGM", "*.ppm", "*.PPM", "*.webp",
                                 "*.WEBP", "*.jpg", "*.JPG", "*.jpeg", "*.JPEG", "*.tif", "*.TIF", "*.tiff", "*.TIFF"},
                                {"image/png", "image/bmp", "image/x-bmp", "image/vnd.zbrush.pcx", "image/x-pcx",
                                 "image/gif", "image/x-ilbm", "image/x-tga", "image/qoi",
                                 "image/x-portable-anymap", "image/x-portable-bitmap", "image/x-portable-graymap",
                                 "image/x-portable-pixmap", "image/webp", "image/jpeg", "image/tiff"}},
                               all_files()};
            break;
    }
    return request;
}

// Tells the chooser's failure or absence on stderr.
[[gnu::noinline]] void tell(ChooserAnswer answer, const std::string& why) {
    if (answer == ChooserAnswer::Failed)
        std::fprintf(stderr, "%s: the desktop's file chooser failed: %s\n", program_invocation_short_name, why.c_str());
    else
        std::fprintf(stderr, "%s: no file chooser on this desktop (%s); the name box asks instead\n",
                     program_invocation_short_name, why.c_str());
}

// Asks the chooser and waits for its answer with the editor screen shown.
Outcome ask(Asked asked, std::string& path) {
    if (chooser_absent) return Outcome::NoChooser;
    platform::DesktopDevice& desktop = platform::desktop();
    ChooserAnswer answer = desktop.ask_chooser(request_for(asked), path);
    while (answer == ChooserAnswer::Waiting) {
        for (int key; (key = platform::console().read_shortcut()) != platform::SHORTCUT_NONE;) {
            if (key != platform::SHORTCUT_ESC) continue;
            desktop.close_chooser();
            return Outcome::Nothing;
        }
        editor_still_turn();
        answer = desktop.chooser_answer(path);
    }
    if (answer == ChooserAnswer::Chosen && !path.empty()) return Outcome::Chosen;
    if (answer == ChooserAnswer::Failed || answer == ChooserAnswer::Absent) tell(answer, path);
    if (answer != ChooserAnswer::Absent) return Outcome::Nothing;
    chooser_absent = true;
    return Outcome::NoChooser;
}

void note_chosen_picture(const std::string& path) { picture_folder = folder_of(path); }

#else

Outcome ask(Asked, std::string&) { return Outcome::NoChooser; }
void note_chosen_picture(const std::string&) {}

#endif

}  // namespace

void open_chosen_work() {
    std::string path;
    switch (ask(Asked::OpenWork, path)) {
        case Outcome::Chosen: return load_tile_file_at(path);
        case Outcome::NoChooser: return load_tile_file();
        case Outcome::Nothing: return;
    }
}

void save_work_as_chosen() {
    std::string path;
    switch (ask(Asked::SaveWork, path)) {
        case Outcome::Chosen: return save_tile_file_at(path);
        case Outcome::NoChooser: return save_tile_file();
        case Outcome::Nothing: return;
    }
}

void import_chosen_picture() {
    std::string path;
    switch (ask(Asked::OpenPicture, path)) {
        case Outcome::Chosen:
            note_chosen_picture(path);
            return import_picture_at(path);
        case Outcome::NoChooser: {
            char name[FILE_NAME_MAX + 1];
            prompt_file_name(name);
            if (name[0] == 0) return;
            path = file_for_typed_name(name);
            if (!path.empty()) import_picture_at(path);
            return;
        }
        case Outcome::Nothing: return;
    }
}

namespace {

// The file of the drop being taken.
std::string dropped;
void load_dropped() { load_tile_file_at(dropped); }
void pick_from_dropped() { import_picture_at(dropped); }

}  // namespace

bool take_dropped_file() {
    const std::vector<std::string> files = platform::desktop().take_dropped_files();
    if (files.empty()) return false;
    dropped = files.front();
    if (files.size() > 1) {
        std::string rest;
        for (size_t i = 1; i < files.size(); ++i) rest += (i > 1 ? ", " : "") + files[i];
        std::fprintf(stderr, "%s: %zu files were dropped; only %s is opened, the rest were left: %s\n",
                     program_invocation_short_name, files.size(), dropped.c_str(), rest.c_str());
    }
    end_gesture();
    // A box or screen would take a button held now for its answer.
    input::wait_button_release(input::LEFT_BUTTON | input::RIGHT_BUTTON);
    run_command(looks_like_tile_file(dropped) ? load_dropped : pick_from_dropped);
    drop_undo_keys();
    return true;
}

void reset_chooser() {
    chooser_absent = false;
    picture_folder.clear();
}

bool looks_like_tile_file(const std::string& path) {
    const size_t dot = path.find_last_of("./");
    if (dot != std::string::npos && path[dot] == '.' && strcasecmp(path.c_str() + dot, ".til") == 0) return true;
    // Without waiting on a FIFO, and only a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    char head[sizeof platform::TILE_FILE_SIGNATURE] = {};
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
    ::close(fd);
    return read && std::memcmp(head, platform::TILE_FILE_SIGNATURE, sizeof head) == 0;
}

}  // namespace app
