// The program in a web page: the editor over the browser binding.
#include <cstring>

#include "app/language/language.h"
#include "app/program/lifecycle.h"
#include "platform/files/supplied_files.h"
#include "platform/web/web_binding.h"

// The page passes the language it chose (web/lang.js) as --lang LANGUAGE.
int main(int argc, char** argv) {
    platform::note_program_location();
    const bool lang = argc == 3 && std::strcmp(argv[1], "--lang") == 0 && app::known_language(argv[2]);
    app::start_language(lang ? argv[2] : "ko");
    platform::web::install_web_binding();
    app::ProgramOptions options;
    options.recovery_copies = true;  // in the editor's folder, the browser's storage
    const int status = app::run_program(options);
    platform::web::program_ended(status);
    return status;
}
