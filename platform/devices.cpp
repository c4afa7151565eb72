/*
 * Holds the installed Devices, replaced whole by install and read through devices.
 */
#include "platform/devices.h"

namespace platform {

namespace {
Devices installed;
}

void install(const Devices& d) { installed = d; }
const Devices& devices() { return installed; }

}  // namespace platform
