// The program in a web page: the editor over the browser binding.
#include "app/lifecycle.h"
#include "platform/files/supplied_files.h"
#include "platform/web/web_binding.h"

int main() {
    platform::note_program_location();
    platform::web::install_web_binding();
    app::ProgramOptions options;
    options.recovery_copies = true;  // in the editor's folder, the browser's storage
    const int status = app::run_program(options);
    platform::web::program_ended(status);
    return status;
}
