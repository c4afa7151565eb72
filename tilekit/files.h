// File access of tilekit: whole files in, whole files out, and never over an
// input of the same run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// An output in preparation: written to a new file beside the target, put in
// place by commit(). Destroyed without commit, it leaves nothing behind.
class PendingOutput {
public:
    PendingOutput(const std::string& target, const std::vector<uint8_t>& bytes);
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;
    void commit();

private:
    std::string target_, temp_;
};

void write_file_replacing(const std::string& target, const std::vector<uint8_t>& bytes);

}  // namespace tilekit
