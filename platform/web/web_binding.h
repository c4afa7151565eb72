// The browser binding: the devices shown in a <canvas> of the page, compiled
// with Emscripten. Its JavaScript half is beside this file: web_canvas.js
// (the canvas, the input events, the waits) and web_storage.js (the
// editor's folder in the browser's storage).
#pragma once

namespace platform::web {

void install_web_binding();

// The program has returned with this status: the page says so.
void program_ended(int status);

}  // namespace platform::web
