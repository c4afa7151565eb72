// The desktop's parts that need no window: file URIs as GLib makes them,
// the list of recent files as GTK programs read it (GLib's GBookmarkFile
// reads what we write, and what it writes is kept), the window's kept
// state, and which portal errors mean there is no chooser.
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/file_uri.h"
#include "platform/files/recent_files.h"
#include "platform/portal/portal.h"
#include "platform/sdl/window_state.h"

namespace {

using platform::RecentFile;

std::string glib_uri(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string s = uri ? uri : "";
    g_free(uri);
    return s;
}

const char* const NASTY_PATHS[] = {
    "/home/a/tiles.til",         "/home/a/my tiles & more's.TIL", "/tmp/%41 #hash ?q=1;x",
    "/t/\xED\x95\x9C\xEA\xB8\x80.til", "/t/not utf-8 \xff\xfe.til", "/t/[brackets]{braces}|pipe\\back`tick\"q\"",
    "/t/!$&'()*+,-.:=@_~",
};

// Every path gets the URI GLib gives it, and back.
TEST(FileUri, AsGlibMakesItAndBack) {
    for (const char* p : NASTY_PATHS) {
        SCOPED_TRACE(p);
        EXPECT_EQ(platform::file_uri(p), glib_uri(p));
        EXPECT_EQ(platform::path_of_file_uri(glib_uri(p)), p);
    }
    EXPECT_EQ(platform::path_of_file_uri("file://localhost/a%20b"), "/a b");
    for (const char* bad : {"http://x/a", "file://host/a", "file:/a", "file:///a%zz", "file:///a%0", "file:///a%00b",
                            "file:///a%4", ""})
        EXPECT_EQ(platform::path_of_file_uri(bad), "") << bad;
}

// A scratch folder of its own.
struct Scratch {
    std::string dir;
    Scratch() {
        char name[] = "/tmp/tilesmith-desktop-XXXXXX";
        dir = mkdtemp(name);
    }
    ~Scratch() { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string text_of(const std::string& name) const {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// As the desktop program hands a file over: the exec as GTK stores it.
RecentFile ours(const std::string& path) { return {path, "application/x-tilesmith-tiles", "tilesmith", "'tilesmith %u'"}; }

// What GLib itself gives for the exec of an entry GTK would add.
std::string exec_as_gtk_adds(const std::string& path) {
    GBookmarkFile* b = g_bookmark_file_new();
    const std::string uri = glib_uri(path);
    g_bookmark_file_add_application(b, uri.c_str(), "tilesmith", "tilesmith %u");
    gchar* exec = nullptr;
    g_bookmark_file_get_application_info(b, uri.c_str(), "tilesmith", &exec, nullptr, nullptr, nullptr);
    std::string s = exec ? exec : "";
    g_free(exec);
    g_bookmark_file_free(b);
    return s;
}

// What GLib reads of the list: our application's exec and count for the file.
struct Seen {
    bool loaded = false, listed = false, ours = false;
    std::string mime, exec;
    unsigned count = 0;
};
Seen seen_by_glib(const std::string& list, const std::string& path) {
    Seen s;
    GBookmarkFile* b = g_bookmark_file_new();
    s.loaded = g_bookmark_file_load_from_file(b, list.c_str(), nullptr);
    const std::string uri = glib_uri(path);
    s.listed = g_bookmark_file_has_item(b, uri.c_str());
    if (s.listed) {
        gchar* mime = g_bookmark_file_get_mime_type(b, uri.c_str(), nullptr);
        s.mime = mime ? mime : "";
        g_free(mime);
        gchar* exec = nullptr;
        guint count = 0;
        s.ours = g_bookmark_file_get_application_info(b, uri.c_str(), "tilesmith", &exec, &count, nullptr, nullptr);
        s.exec = exec ? exec : "";
        s.count = count;
        g_free(exec);
    }
    g_bookmark_file_free(b);
    return s;
}

// A list made anew holds the file as GTK would list it: GLib reads its
// type, and our name with the command that opens it.
TEST(RecentFiles, ANewListIsOneGlibReads) {
    Scratch scratch;
    const std::string list = scratch.dir + "/share/recently-used.xbel";
    for (const char* p : NASTY_PATHS) {
        SCOPED_TRACE(p);
        ASSERT_EQ(platform::add_recent_file(list, ours(p)), "");
        const Seen s = seen_by_glib(list, p);
        ASSERT_TRUE(s.loaded);
        EXPECT_TRUE(s.listed);
        EXPECT_EQ(s.mime, "application/x-tilesmith-tiles");
        EXPECT_TRUE(s.ours);
        EXPECT_EQ(s.exec, exec_as_gtk_adds(p));
        EXPECT_EQ(s.count, 1u);
    }
}

// A list GLib wrote, with other programs' files and one of ours opened by
// another program: every other bookmark is kept byte for byte, ours is
// added to that file's applications with the tile file's type, and a
// second add counts two.
TEST(RecentFiles, AGlibListIsKeptAndBroughtUpToDate) {
    Scratch scratch;
    const std::string list = scratch.dir + "/recently-used.xbel";
    const std::string mine = "/w/level one.til", theirs = "/docs/letter.txt";
    GBookmarkFile* b = g_bookmark_file_new();
    g_bookmark_file_set_mime_type(b, glib_uri(theirs).c_str(), "text/plain");
    g_bookmark_file_add_application(b, glib_uri(theirs).c_str(), "gedit", "gedit %u");
    // The type as GTK's chooser guesses it where the desktop does not know it.
    g_bookmark_file_set_mime_type(b, glib_uri(mine).c_str(), "application/octet-stream");
    g_bookmark_file_add_application(b, glib_uri(mine).c_str(), "nautilus", "nautilus %u");
    ASSERT_TRUE(g_bookmark_file_to_file(b, list.c_str(), nullptr));
    g_bookmark_file_free(b);
    const std::string before = scratch.text_of("recently-used.xbel");
    const size_t theirs_at = before.find("<bookmark href=\"" + glib_uri(theirs));
    const std::string theirs_text = before.substr(theirs_at, before.find("</bookmark>", theirs_at) - theirs_at);

    ASSERT_EQ(platform::add_recent_file(list, ours(mine)), "");
    ASSERT_EQ(platform::add_recent_file(list, ours(mine)), "");
    const std::string after = scratch.text_of("recently-used.xbel");
    EXPECT_NE(after.find(theirs_text), std::string::npos) << after;
    const Seen s = seen_by_glib(list, mine);
    ASSERT_TRUE(s.loaded) << after;
    EXPECT_TRUE(s.ours);
    EXPECT_EQ(s.count, 2u);
    EXPECT_EQ(s.mime, "application/x-tilesmith-tiles");
    GBookmarkFile* check = g_bookmark_file_new();
    ASSERT_TRUE(g_bookmark_file_load_from_file(check, list.c_str(), nullptr));
    EXPECT_EQ(g_bookmark_file_get_size(check), 2);
    EXPECT_TRUE(g_bookmark_file_has_application(check, glib_uri(mine).c_str(), "nautilus", nullptr));
    EXPECT_TRUE(g_bookmark_file_has_application(check, glib_uri(theirs).c_str(), "gedit", nullptr));
    g_bookmark_file_free(check);
}

// A file that is no such list is left as it was.
TEST(RecentFiles, AFileThatIsNoListIsLeftAlone) {
    std::string text = "these are my notes, not bookmarks\n";
    EXPECT_FALSE(platform::add_recent_file_to(text, ours("/a.til"), 0, 0));
    EXPECT_EQ(text, "these are my notes, not bookmarks\n");
    std::string cut = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n  <bookmark href=\"file:///a.til\"";
    EXPECT_FALSE(platform::add_recent_file_to(cut, ours("/a.til"), 0, 0));
    EXPECT_EQ(platform::recent_files_path("/x/data", "/home/u"), "/x/data/recently-used.xbel");
    EXPECT_EQ(platform::recent_files_path("relative", "/home/u"), "/home/u/.local/share/recently-used.xbel");
    EXPECT_EQ(platform::recent_files_path(nullptr, nullptr), "");
}

using platform::sdl::StateRead;
using platform::sdl::WindowState;

std::string state_text(const char* version, const char* w, const char* h, const char* scale, const char* full) {
    return std::string("[tilesmith window]\nversion=") + version + "\nwidth=" + w + "\nheight=" + h + "\nscale=" + scale +
           "\nfullscreen=" + full + "\n";
}

TEST(WindowState, ReadAsWrittenAndEveryOtherTextRefused) {
    const WindowState kept{1400, 1100, 2, true};
    WindowState read;
    ASSERT_EQ(platform::sdl::parse_window_state(platform::sdl::window_state_text(kept), read), StateRead::Read);
    EXPECT_EQ(read, kept);
    struct Case {
        std::string text;
        StateRead want;
    } cases[] = {
        {state_text("1", "640", "480", "1", "false"), StateRead::Read},
        {state_text("2", "1400", "1100", "2", "false"), StateRead::OtherVersion},
        {state_text("12", "1400", "1100", "2", "false"), StateRead::OtherVersion},
        {state_text("one", "1400", "1100", "2", "false"), StateRead::Damaged},
        {state_text("1", "1400", "1100", "1", "false"), StateRead::Damaged},   // not the size's scale
        {state_text("1", "639", "480", "1", "false"), StateRead::Damaged},     // smaller than the screen
        {state_text("1", "-1400", "1100", "2", "false"), StateRead::Damaged},
        {state_text("1", "99999999", "1100", "2", "false"), StateRead::Damaged},
        {state_text("1", "1400", "1100", "2", "yes"), StateRead::Damaged},
        {state_text("1", "1400 ", "1100", "2", "false"), StateRead::Damaged},
        {state_text("1", "1400", "1100", "2", "false") + "extra=1\n", StateRead::Damaged},
        {state_text("1", "1400", "1100", "2", "false").substr(1), StateRead::Damaged},
        {state_text("1", "1400", "1100", "2", "false").substr(0, 60), StateRead::Damaged},
        {"", StateRead::Damaged},
        {std::string("\0\0\0", 3), StateRead::Damaged},
    };
    for (const Case& c : cases) {
        WindowState s{1, 2, 3, false};
        EXPECT_EQ(platform::sdl::parse_window_state(c.text, s), c.want) << c.text;
        if (c.want != StateRead::Read) {
            EXPECT_EQ(s, (WindowState{1, 2, 3, false})) << "changed by " << c.text;
        }
    }
}

TEST(WindowState, TheFileAndTheDesktopItMustFit) {
    Scratch scratch;
    const std::string path = platform::sdl::window_state_path(scratch.dir.c_str(), "/home/u");
    EXPECT_EQ(path, scratch.dir + "/tilesmith/window.conf");
    EXPECT_EQ(platform::sdl::window_state_path("rel", "/home/u"), "/home/u/.config/tilesmith/window.conf");
    WindowState s;
    std::string why;
    EXPECT_EQ(platform::sdl::read_window_state(path, s, why), StateRead::Missing);
    ASSERT_EQ(platform::sdl::write_window_state(path, {1280, 960, 2, false}), "");
    EXPECT_EQ(platform::sdl::read_window_state(path, s, why), StateRead::Read);
    EXPECT_EQ(s, (WindowState{1280, 960, 2, false}));
    // A folder where the file should be.
    const std::string folder = scratch.dir + "/tilesmith/dir.conf";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_EQ(platform::sdl::read_window_state(folder, s, why), StateRead::Damaged);
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(platform::sdl::fits_desktop({1280, 960, 2, false}, 1280, 1000));
    EXPECT_FALSE(platform::sdl::fits_desktop({1280, 960, 2, false}, 1279, 1000));
    EXPECT_FALSE(platform::sdl::fits_desktop({1400, 1100, 2, false}, 1600, 1000));
}

TEST(Portal, ErrorsThatMeanNoChooser) {
    for (const char* none : {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.UnknownMethod",
                             "org.freedesktop.DBus.Error.UnknownInterface", "org.freedesktop.DBus.Error.UnknownObject",
                             "org.freedesktop.DBus.Error.NameHasNoOwner", "org.freedesktop.DBus.Error.Spawn.ChildExited"})
        EXPECT_TRUE(platform::portal::means_no_chooser(none)) << none;
    for (const char* failed : {"org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.AccessDenied",
                               "org.freedesktop.portal.Error.Failed", "org.freedesktop.DBus.Error.Spawn", ""})
        EXPECT_FALSE(platform::portal::means_no_chooser(failed)) << failed;
}

}  // namespace
