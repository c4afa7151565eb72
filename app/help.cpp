#include "app/help.h"

namespace app {

// Not built yet: the menu buttons do nothing.
void show_help() {}
void show_credits() {}

}  // namespace app
