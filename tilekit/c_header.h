// Bytes as a C header of arrays that compiles as C89 and as C++:
// `const unsigned char NAME_SUFFIX[NAME_SUFFIX_LENGTH] = {...};` with the
// length as a #define (NAME and SUFFIX upper-cased there), inside an
// include guard. Meant to be included by one source file, as headers of
// data usually are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tilekit {

// A C name made from a file's base name: every character other than an
// ASCII letter, digit or _ becomes _, and a name that begins with a digit
// gets t_ before it ("tiles" for an empty one).
std::string c_identifier(const std::string& path);

struct CArray {
    std::string suffix;  // the array is NAME_suffix
    const std::vector<uint8_t>* bytes;
};

// `comment` goes into the opening comment (any "*/" in it is broken).
std::vector<uint8_t> c_header(const std::string& name, const std::string& guard, const std::string& comment,
                              const std::vector<CArray>& arrays);

}  // namespace tilekit
