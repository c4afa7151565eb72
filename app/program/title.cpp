#include "app/program/title.h"

#include "platform/devices/devices.h"
#include "state/work_file.h"

namespace app {

namespace {

// The length of the UTF-8 sequence at s[i], or 0 when none starts there.
size_t utf8_length(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    size_t n;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) n = 3;
    else if (b >= 0xF0 && b <= 0xF4) n = 4;
    else return 0;
    if (b == 0xE0) low = 0xA0;   // no overlong forms
    if (b == 0xED) high = 0x9F;  // no surrogates
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

std::string window_title(const std::string& file_name, bool modified) {
    std::string title = modified ? "*" : "";
    for (size_t i = 0; i < file_name.size();) {
        const size_t n = utf8_length(file_name, i);
        if (n == 0) {
            title += "\xEF\xBF\xBD";
            ++i;
        } else {
            title.append(file_name, i, n);
            i += n;
        }
    }
    return title + " - tilesmith";
}

void show_work_in_title(bool modified, bool first) {
    static std::string shown_file;
    static bool shown_modified = false;
    if (!first && shown_modified == modified && shown_file == state::work_file()) return;
    shown_modified = modified;
    shown_file = state::work_file();
    platform::set_window_title(window_title(state::work_file_name(), modified).c_str());
}

}  // namespace app
