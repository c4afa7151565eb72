// The program: the editor over the SDL2 binding.
#include "app/lifecycle.h"
#include "platform/files.h"
#include "platform/sdl/sdl_binding.h"

int main() {
    platform::note_program_location();
    platform::sdl::install_sdl_binding();
    return app::run_program();
}
