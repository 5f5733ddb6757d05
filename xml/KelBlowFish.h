#pragma once
#include <cstddef>
#include <cstdint>

// Blowfish, 16 rounds, with the standard pi-derived initial tables and key
// schedule. Blocks are 8 bytes whose halves (bytes 0-3 and 4-7) are read and
// written as little-endian words, the layout of the resource files. Free of
// platform headers so it can be built and fuzzed anywhere.
class CKelBlowFish {
public:
    static constexpr std::size_t kBlockSize = 8;
    static constexpr std::size_t kMaxKeyLength = 72;

    // Keys of more than kMaxKeyLength bytes use their first kMaxKeyLength; an
    // empty key leaves the initial tables unmixed by key bytes.
    CKelBlowFish(const std::uint8_t* key, std::size_t keyLength);

    void Encipher(std::uint32_t& left, std::uint32_t& right) const;
    void Decipher(std::uint32_t& left, std::uint32_t& right) const;

    // Whole blocks in place; a trailing partial block (size % 8) is left alone.
    void EncipherBlocks(std::uint8_t* data, std::size_t size) const;
    void DecipherBlocks(std::uint8_t* data, std::size_t size) const;

private:
    std::uint32_t p_[18];
    std::uint32_t s_[4][256];
};
