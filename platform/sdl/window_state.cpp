#include "platform/sdl/window_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/devices/devices.h"
#include "platform/files/replace_file.h"

namespace platform::sdl {

namespace {

constexpr const char* GROUP = "[tilesmith window]";
// No desktop is larger than this, and no file of this kind either.
constexpr int LARGEST_SIDE = 1 << 15;
constexpr size_t LARGEST_FILE = 4096;

// A whole number of 1 to LARGEST_SIDE digits, nothing else.
bool read_number(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::atoi(text.c_str());
    return value >= 1 && value <= LARGEST_SIDE;
}

int scale_of(int width, int height) {
    const int across = width / SCREEN_WIDTH, down = height / SCREEN_HEIGHT;
    return across < down ? across : down;
}

}  // namespace

std::string window_state_path(const char* xdg_config_home, const char* home) {
    if (xdg_config_home && xdg_config_home[0] == '/') return std::string(xdg_config_home) + "/tilesmith/window.conf";
    if (home && home[0] == '/') return std::string(home) + "/.config/tilesmith/window.conf";
    return "";
}

std::string window_state_text(const WindowState& s) {
    return std::string(GROUP) + "\nversion=" + std::to_string(WINDOW_STATE_VERSION) + "\nwidth=" +
           std::to_string(s.width) + "\nheight=" + std::to_string(s.height) + "\nscale=" + std::to_string(s.scale) +
           "\nfullscreen=" + (s.fullscreen ? "true" : "false") + "\n";
}

StateRead parse_window_state(const std::string& text, WindowState& state) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != GROUP) return StateRead::Damaged;
    static const char* const KEYS[] = {"version", "width", "height", "scale", "fullscreen"};
    std::string values[5];
    for (int k = 0; k < 5; ++k) {
        const std::string key = std::string(KEYS[k]) + "=";
        if (!std::getline(in, line) || line.compare(0, key.size(), key) != 0) return StateRead::Damaged;
        values[k] = line.substr(key.size());
        if (k == 0 && values[0] != std::to_string(WINDOW_STATE_VERSION))
            return values[0].find_first_not_of("0123456789") == std::string::npos && !values[0].empty()
                       ? StateRead::OtherVersion
                       : StateRead::Damaged;
    }
    if (in.peek() != std::char_traits<char>::eof() || text.back() != '\n') return StateRead::Damaged;
    WindowState s;
    if (!read_number(values[1], s.width) || !read_number(values[2], s.height) || !read_number(values[3], s.scale))
        return StateRead::Damaged;
    if (values[4] != "true" && values[4] != "false") return StateRead::Damaged;
    s.fullscreen = values[4] == "true";
    if (s.width < SCREEN_WIDTH || s.height < SCREEN_HEIGHT || s.scale != scale_of(s.width, s.height))
        return StateRead::Damaged;
    state = s;
    return StateRead::Read;
}

StateRead read_window_state(const std::string& path, WindowState& state, std::string& why) {
    if (path.empty()) return StateRead::Missing;
    // A file this user cannot reach (another user's folders) is none.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return StateRead::Missing;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= LARGEST_FILE) {
        char bytes[LARGEST_FILE + 1];
        const ssize_t n = ::read(fd, bytes, sizeof bytes);
        if (n > 0) text.assign(bytes, static_cast<size_t>(n));
    }
    ::close(fd);
    const StateRead read = text.empty() ? StateRead::Damaged : parse_window_state(text, state);
    if (read == StateRead::Damaged) why = "not a window state this version can read";
    if (read == StateRead::OtherVersion) why = "of another version";
    return read;
}

std::string write_window_state(const std::string& path, const WindowState& state) {
    if (path.empty()) return "neither XDG_CONFIG_HOME nor HOME names a folder";
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    const std::string text = window_state_text(state);
    const ReplaceResult r = replace_file(path, {{text.data(), text.size()}});
    if (r.ok()) return "";
    return r.error ? std::strerror(r.error) : "not a regular file";
}

bool fits_desktop(const WindowState& s, int usable_width, int usable_height) {
    return s.width >= SCREEN_WIDTH && s.height >= SCREEN_HEIGHT && s.width <= usable_width && s.height <= usable_height;
}

}  // namespace platform::sdl
