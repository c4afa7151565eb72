// The help and credits screens.
#pragma once

namespace app {

void show_help();
void show_credits();

}  // namespace app
