// The editor screen.
#pragma once

namespace app {

void editor_turn();

}  // namespace app
