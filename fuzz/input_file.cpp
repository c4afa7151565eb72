/*
 * Holds one in-memory file per object and refills it for each input, so the path built at
 * construction serves them all.
 */
#include "input_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

InputFile::InputFile(const char* label) : fd_(memfd_create(label, MFD_CLOEXEC)) {
    if (fd_ < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

const std::string& InputFile::write(const uint8_t* data, size_t size) {
    // Without this, the tail of a longer earlier input would follow a shorter one.
    if (ftruncate(fd_, 0) != 0) std::abort();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    return path_;
}

}  // namespace fuzz
