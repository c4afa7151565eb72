#include "colour/rgb_editor.h"

namespace colour {

// Not built yet: the menu button does nothing.
void edit_rgb(int) {}

}  // namespace colour
