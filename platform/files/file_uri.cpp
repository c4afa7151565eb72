#include "platform/files/file_uri.h"

#include <unistd.h>

#include <climits>
#include <cstring>

namespace platform {

namespace {

// What GLib leaves unescaped in a file's URI (g_filename_to_uri), so that a
// file has one URI whichever program names it.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("!$&'()*+,-./:=@_~", c));
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string file_uri(const std::string& absolute_path) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : absolute_path) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            uri += ch;
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    return uri;
}

std::string path_of_file_uri(const std::string& uri) {
    std::string rest;
    if (uri.compare(0, 8, "file:///") == 0)
        rest = uri.substr(7);
    else if (uri.compare(0, 17, "file://localhost/") == 0)
        rest = uri.substr(16);
    else
        return "";
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        if (i + 2 >= rest.size()) return "";
        const int high = hex_value(rest[i + 1]), low = hex_value(rest[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return "";
        path += static_cast<char>(high << 4 | low);
        i += 2;
    }
    return path;
}

std::string absolute_path(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) return "";
    std::string folder = here;
    if (folder != "/") folder += '/';
    return folder + path;
}

}  // namespace platform
