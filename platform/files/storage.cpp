#include "platform/files/storage.h"

namespace platform {

// The desktop's files are on disk already (storage.h: a web build links its
// binding's own in place of this file).
void file_written(const char*) {}

}  // namespace platform
