#include "platform/files/read_fully.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

size_t read_fully(int fd, void* into, size_t n) {
    auto* p = static_cast<uint8_t*>(into);
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, p + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    return got;
}

}  // namespace platform
