#include "tilekit/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tilekit/refusal.h"

namespace tilekit {

namespace {

std::string why() { return std::strerror(errno); }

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

std::string failure_message(const platform::ReplaceResult& r, const std::string& path) {
    using platform::FileProblem;
    using platform::ReplaceStep;
    const std::string reason = std::strerror(r.error);
    switch (r.failed) {
        case ReplaceStep::Done: break;
        case ReplaceStep::Target:
            if (r.problem == FileProblem::NotRegular) return path + ": exists and is not a regular file";
            if (r.problem == FileProblem::Permission || r.problem == FileProblem::ReadOnly)
                return path + ": may not be written: " + reason + "; it was left as it was";
            return path + ": cannot be written: " + reason;
        case ReplaceStep::Create: return path + ": cannot create a new file beside it: " + reason;
        case ReplaceStep::Owner:
            return path + ": cannot give the new file the owner, group and mode of the old one: " + reason +
                   "; it was left as it was";
        case ReplaceStep::Write: return path + ": cannot write: " + reason + "; nothing was replaced";
        case ReplaceStep::Rename: {
            std::string message = path + ": cannot put the new file in place: " + reason;
            if (r.replaced.empty()) return message + "; nothing was replaced";
            message += "; already replaced:";
            for (const std::string& done : r.replaced) message += " " + done;
            return message;
        }
    }
    return path + ": written";
}

void write_outputs(const std::vector<Output>& outputs) {
    std::vector<platform::FileOutput> files;
    for (const Output& out : outputs) files.push_back({out.path, {{out.bytes.data(), out.bytes.size()}}});
    const platform::ReplaceResult result = platform::replace_files(files);
    if (!result.ok()) refuse(failure_message(result, outputs[result.output].path));
}

void write_file_replacing(const std::string& target, const std::vector<uint8_t>& bytes) {
    write_outputs({{target, bytes}});
}

}  // namespace tilekit
