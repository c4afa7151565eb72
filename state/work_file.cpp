#include "state/work_file.h"

namespace state {

namespace {
std::string path;
}

const std::string& work_file() { return path; }

void set_work_file(const std::string& p) { path = p; }

std::string work_file_name() {
    if (path.empty()) return "untitled";
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace state
