#include "colour/import.h"

namespace colour {

// Not built yet: the menu buttons do nothing.
void import_pcx() {}
void import_bmp() {}

}  // namespace colour
