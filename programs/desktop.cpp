// The program: the editor over the SDL2 binding, with its command line, and
// the desktop around the window: the portal's file chooser, the window's
// drops and the list of recent files.
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "app/program/command_line.h"
#include "app/language/language.h"
#include "app/program/lifecycle.h"
#include "platform/devices/desktop.h"
#include "platform/devices/devices.h"
#include "platform/files/file_uri.h"
#include "platform/files/recent_files.h"
#include "platform/files/supplied_files.h"
#include "platform/portal/portal.h"
#include "platform/sdl/sdl_binding.h"

namespace {

class Desktop final : public platform::DesktopDevice {
public:
    platform::ChooserAnswer ask_chooser(const platform::ChooserRequest& request, std::string& why) override {
        return chooser_.ask(request, platform::sdl::parent_window_handle(), why);
    }
    platform::ChooserAnswer chooser_answer(std::string& text) override { return chooser_.answer(text); }
    void close_chooser() override { chooser_.close(); }
    std::vector<std::string> take_dropped_files() override { return platform::sdl::take_dropped_files(); }

    void add_recent_file(const std::string& path, const std::string& mime_type) override {
        const std::string list = platform::recent_files_path(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        const std::string absolute = platform::absolute_path(path);
        if (!absolute.empty())
            platform::add_recent_file_soon(list, {absolute, mime_type, "tilesmith", "'tilesmith %u'"}, tell);
    }
    ~Desktop() override { platform::finish_recent_files(); }

private:
    // A list that cannot be written is told once.
    static void tell(const std::string& why) {
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            std::fprintf(stderr, "tilesmith: the list of recent files was not written: %s\n", why.c_str());
    }
    platform::portal::FileChooser chooser_;
};

}  // namespace

int main(int argc, char** argv) {
    const app::CommandLine line = app::parse_command_line(argc, argv);
    switch (line.action) {
        case app::CommandLine::Help:
            return app::print_text(stdout, app::help_text());
        case app::CommandLine::Version:
            return app::print_text(stdout, app::version_text());
        case app::CommandLine::Wrong:
            std::fprintf(stderr, "tilesmith: %s\n%s", line.error.c_str(), app::usage_text().c_str());
            return app::EXIT_USAGE;
        case app::CommandLine::Run:
            break;
    }
    platform::note_program_location();
    app::start_language(line.language);
    platform::sdl::install_sdl_binding();
    static Desktop desktop;
    platform::Devices devices = platform::devices();
    devices.desktop = &desktop;
    platform::install(devices);
    app::ProgramOptions options;
    // An empty FILE is a name like any other, and is told as unusable.
    options.file = line.file_given ? line.file.c_str() : nullptr;
    options.recovery_copies = true;
    return app::run_program(options);
}
