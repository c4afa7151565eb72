#include "platform/files/recent_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/files/file_uri.h"
#include "platform/files/replace_file.h"

namespace platform {

namespace {

// A list larger than this is no list of recent files.
constexpr off_t LIST_LIMIT = 16 << 20;

const char HEADER[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n";
const char END[] = "</xbel>";

// As GLib's markup escapes attribute values.
std::string escaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\'': out += "&apos;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// ISO 8601 in UTC with microseconds, as GLib 2.66 and later write it.
std::string stamp(std::time_t now, long microseconds) {
    std::tm t{};
    gmtime_r(&now, &t);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06ldZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, microseconds);
    return text;
}

std::string application_line(const RecentFile& f, const std::string& when, long count) {
    return "          <bookmark:application name=\"" + escaped(f.application) + "\" exec=\"" + escaped(f.exec) +
           "\" modified=\"" + when + "\" count=\"" + std::to_string(count) + "\"/>\n";
}

std::string new_bookmark(const std::string& href, const RecentFile& f, const std::string& when) {
    return "  <bookmark href=\"" + href + "\" added=\"" + when + "\" modified=\"" + when + "\" visited=\"" + when +
           "\">\n"
           "    <info>\n"
           "      <metadata owner=\"http://freedesktop.org\">\n"
           "        <mime:mime-type type=\"" + escaped(f.mime_type) + "\"/>\n"
           "        <bookmark:applications>\n" +
           application_line(f, when, 1) +
           "        </bookmark:applications>\n"
           "      </metadata>\n"
           "    </info>\n"
           "  </bookmark>\n";
}

// Sets the value of attribute `name` of the tag that starts at `tag` in
// text, when it has one.
void set_attribute(std::string& text, size_t tag, const char* name, const std::string& value) {
    const size_t tag_end = text.find('>', tag);
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = text.find(key, tag);
    if (at == std::string::npos || at >= tag_end) return;
    const size_t start = at + key.size();
    const size_t end = text.find('"', start);
    if (end == std::string::npos || end >= tag_end) return;
    text.replace(start, end - start, value);
}

// The bookmark `b` (from "<bookmark " to its "</bookmark>") brought up to
// date for f at `when`: its times, its type, and our application's entry.
std::string updated_bookmark(std::string b, const std::string& href, const RecentFile& f, const std::string& when) {
    const size_t apps_end = b.find("</bookmark:applications>");
    if (apps_end == std::string::npos) {
        // A bookmark without applications: ours, anew, in its place.
        const std::string anew = new_bookmark(href, f, when);
        return anew.substr(2, anew.size() - 3);
    }
    set_attribute(b, 0, "modified", when);
    set_attribute(b, 0, "visited", when);
    // The type as this program knows it (a chooser may have guessed
    // another without the desktop's database of types).
    const size_t type = b.find("<mime:mime-type ");
    if (type != std::string::npos) set_attribute(b, type, "type", escaped(f.mime_type));
    const size_t app = b.find("<bookmark:application name=\"" + escaped(f.application) + "\"");
    if (app == std::string::npos) {
        const size_t apps = b.find("</bookmark:applications>");
        const size_t line = b.rfind('\n', apps);
        b.insert(line == std::string::npos ? apps : line + 1, application_line(f, when, 1));
        return b;
    }
    long count = 0;
    const size_t c = b.find(" count=\"", app);
    if (c != std::string::npos && c < b.find('>', app)) count = std::strtol(b.c_str() + c + 8, nullptr, 10);
    set_attribute(b, app, "exec", escaped(f.exec));
    set_attribute(b, app, "modified", when);
    set_attribute(b, app, "count", std::to_string(count + 1));
    return b;
}

// Every folder of the path that is missing, private to the user.
void make_folders_of(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

}  // namespace

std::string recent_files_path(const char* xdg_data_home, const char* home) {
    if (xdg_data_home && xdg_data_home[0] == '/') return std::string(xdg_data_home) + "/recently-used.xbel";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/recently-used.xbel";
    return "";
}

bool add_recent_file_to(std::string& xbel, const RecentFile& f, std::time_t now, long microseconds) {
    const std::string when = stamp(now, microseconds);
    const std::string href = escaped(file_uri(f.path));
    if (xbel.empty()) {
        xbel = HEADER + new_bookmark(href, f, when) + END + "\n";
        return true;
    }
    const size_t end = xbel.rfind(END);
    if (xbel.find("<xbel") == std::string::npos || end == std::string::npos) return false;
    const std::string opening = "<bookmark href=\"" + href + "\"";
    for (size_t at = xbel.find(opening); at != std::string::npos && at < end; at = xbel.find(opening, at + 1)) {
        const size_t close = xbel.find("</bookmark>", at);
        if (close == std::string::npos) return false;
        const size_t end_of = close + std::strlen("</bookmark>");
        xbel.replace(at, end_of - at, updated_bookmark(xbel.substr(at, end_of - at), href, f, when));
        return true;
    }
    const size_t line = xbel.rfind('\n', end);
    xbel.insert(line == std::string::npos ? end : line + 1, new_bookmark(href, f, when));
    return true;
}

std::string add_recent_file(const std::string& list_path, const RecentFile& file) {
    if (list_path.empty()) return "neither XDG_DATA_HOME nor HOME names a folder";
    std::string xbel;
    const int fd = ::open(list_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > LIST_LIMIT) {
            ::close(fd);
            return list_path + " is no list of recent files";
        }
        char chunk[65536];
        ssize_t n;
        while ((n = ::read(fd, chunk, sizeof chunk)) > 0) xbel.append(chunk, static_cast<size_t>(n));
        ::close(fd);
        if (n < 0) return list_path + ": " + std::strerror(errno);
    } else if (errno != ENOENT) {
        return list_path + ": " + std::strerror(errno);
    }
    timeval now{};
    ::gettimeofday(&now, nullptr);
    if (!add_recent_file_to(xbel, file, now.tv_sec, now.tv_usec)) return list_path + " is no list of recent files";
    make_folders_of(list_path);
    const ReplaceResult r = replace_file(list_path, {{xbel.data(), xbel.size()}});
    if (!r.ok()) return list_path + ": " + (r.error ? std::strerror(r.error) : "not a regular file");
    return "";
}

}  // namespace platform

namespace platform {

namespace {

struct Waiting {
    std::string list;
    RecentFile file;
    void (*told)(const std::string&);
    std::chrono::steady_clock::time_point due;
};

std::mutex waiting_lock;
std::condition_variable waiting_changed;
std::deque<Waiting> waiting;
std::thread writer;
bool finishing = false;

void write_waiting() {
    std::unique_lock<std::mutex> hold(waiting_lock);
    for (;;) {
        if (waiting.empty()) {
            if (finishing) return;
            waiting_changed.wait(hold);
            continue;
        }
        if (!finishing && waiting_changed.wait_until(hold, waiting.front().due) != std::cv_status::timeout) continue;
        Waiting w = std::move(waiting.front());
        waiting.pop_front();
        hold.unlock();
        const std::string why = add_recent_file(w.list, w.file);
        if (!why.empty() && w.told) w.told(why);
        hold.lock();
    }
}

}  // namespace

void add_recent_file_soon(const std::string& list_path, const RecentFile& file, void (*told)(const std::string&)) {
    std::lock_guard<std::mutex> hold(waiting_lock);
    if (finishing) return;
    waiting.push_back({list_path, file, told, std::chrono::steady_clock::now() + std::chrono::seconds(1)});
    if (!writer.joinable()) writer = std::thread(write_waiting);
    waiting_changed.notify_all();
}

void finish_recent_files() {
    {
        std::lock_guard<std::mutex> hold(waiting_lock);
        if (finishing) return;
        finishing = true;
        waiting_changed.notify_all();
    }
    if (writer.joinable()) writer.join();
}

}  // namespace platform
