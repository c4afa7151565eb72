#include "app/browser.h"

namespace app {

// Not built yet: the menu button does nothing.
void browse_tiles() {}

}  // namespace app
