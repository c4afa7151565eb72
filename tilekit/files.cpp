#include "tilekit/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tilekit/refusal.h"

namespace tilekit {

namespace {

std::string why() { return std::strerror(errno); }

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<uint8_t> read_whole_file(const std::string& path, size_t max_bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) refuse(path + ": cannot open: " + why());
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refuse(path + ": not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
        ::close(fd);
        refuse(path + ": too large (" + std::to_string(st.st_size) + " bytes, at most " +
               std::to_string(max_bytes) + ")");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string reason = why();
            ::close(fd);
            refuse(path + ": cannot read: " + reason);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

void Inputs::add(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        ids_.push_back({static_cast<unsigned long long>(st.st_dev),
                        static_cast<unsigned long long>(st.st_ino), path});
}

void Inputs::check_output(const std::string& path) const {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return;  // a new file cannot be an input
    for (const Id& id : ids_)
        if (id.device == static_cast<unsigned long long>(st.st_dev) &&
            id.inode == static_cast<unsigned long long>(st.st_ino))
            refuse(path + ": is the input " + id.path + "; refusing to write over it");
}

PendingOutput::PendingOutput(const std::string& target, const std::vector<uint8_t>& bytes)
    : target_(target) {
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) refuse(target + ": exists and is not a regular file");
    // A link stays a link: the file it points to is the one replaced.
    struct stat link;
    if (exists && ::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real) refuse(target + ": cannot follow the link: " + why());
        target_ = real;
        std::free(real);
    }
    std::string pattern = directory_of(target_) + "/." + base_name(target_) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) refuse(target + ": cannot create a new file beside it: " + why());
    temp_ = pattern;
    // mkostemp makes the file 0600: a replaced file keeps its mode, a new one
    // is an ordinary file of the user.
    mode_t mode = st.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    size_t put = 0;
    while (ok && put < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else put += static_cast<size_t>(n);
    }
    const std::string reason = ok ? "" : why();
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        const std::string message = target + ": cannot write: " + (reason.empty() ? why() : reason);
        ::unlink(temp_.c_str());
        temp_.clear();
        refuse(message);
    }
}

PendingOutput::~PendingOutput() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void PendingOutput::commit() {
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        refuse(target_ + ": cannot put the new file in place: " + why());
    temp_.clear();
}

void write_file_replacing(const std::string& target, const std::vector<uint8_t>& bytes) {
    PendingOutput out(target, bytes);
    out.commit();
}

}  // namespace tilekit
