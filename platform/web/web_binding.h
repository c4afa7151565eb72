// The browser binding: the devices shown in a <canvas> of the page, compiled
// with Emscripten. Its JavaScript half is web_library.js beside this file.
#pragma once

namespace platform::web {

void install_web_binding();

// The program has returned with this status: the page says so.
void program_ended(int status);

}  // namespace platform::web
