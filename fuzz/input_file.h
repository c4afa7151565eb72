// The fuzzers' inputs as files: the readers under test open files by name.
// Each input file is a memfd reached through /proc/self/fd/N, so that no
// input touches the disk and every open sees the whole input from offset 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class InputFile {
public:
    explicit InputFile(const char* label);
    // Replaces the file's content; returns its path.
    const std::string& write(const uint8_t* data, size_t size);

private:
    int fd_;
    std::string path_;
};

}  // namespace fuzz
