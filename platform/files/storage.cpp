#include "platform/files/storage.h"

namespace platform {

// The desktop's files are on disk already.
void file_written(const char*) {}

}  // namespace platform
