// Reading the fields of a file's header from its bytes in memory: every
// read past the end gives 0, so that a parser of a damaged header never
// reads outside the bytes it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace colour::bytes {

struct Bytes {
    const uint8_t* data;
    size_t size;

    bool has(uint64_t n) const { return n <= size; }
    uint8_t operator[](uint64_t at) const { return at < size ? data[at] : 0; }
    bool starts_with(const void* s, size_t n) const { return size >= n && std::memcmp(data, s, n) == 0; }
    uint32_t le16(uint64_t at) const { return uint32_t((*this)[at]) | uint32_t((*this)[at + 1]) << 8; }
    uint32_t le32(uint64_t at) const { return le16(at) | le16(at + 2) << 16; }
    uint32_t be16(uint64_t at) const { return uint32_t((*this)[at]) << 8 | uint32_t((*this)[at + 1]); }
    uint32_t be32(uint64_t at) const { return be16(at) << 16 | be16(at + 2); }
};

}  // namespace colour::bytes
