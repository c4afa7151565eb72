// The program in a web page: the editor over the browser binding.
#include "app/lifecycle.h"
#include "platform/files/supplied_files.h"
#include "platform/web/web_binding.h"

int main() {
    platform::note_program_location();
    platform::web::install_web_binding();
    const int status = app::run_program();
    platform::web::program_ended(status);
    return status;
}
