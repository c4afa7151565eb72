// File access of tilekit: whole files in, whole files out, and never over an
// input of the same run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/replace_file.h"

namespace tilekit {

// Reads a whole regular file of at most max_bytes; refuses anything else.
std::vector<uint8_t> read_whole_file(const std::string& path, size_t max_bytes);

// The files the running command reads. An output that is one of them (same
// device and inode, so also through links and other spellings) is refused.
class Inputs {
public:
    void add(const std::string& path);
    void check_output(const std::string& path) const;

private:
    struct Id {
        unsigned long long device, inode;
        std::string path;
    };
    std::vector<Id> ids_;
};

// Outputs are written through the system's one file replacement
// (platform/files/replace_file.h): a new file beside each target, renamed over it
// once every output is whole. A failure is refused with its reason.
struct Output {
    std::string path;
    std::vector<uint8_t> bytes;
};
void write_outputs(const std::vector<Output>& outputs);
void write_file_replacing(const std::string& target, const std::vector<uint8_t>& bytes);

// What went wrong, in words, for the output named `path`.
std::string failure_message(const platform::ReplaceResult& result, const std::string& path);

}  // namespace tilekit
