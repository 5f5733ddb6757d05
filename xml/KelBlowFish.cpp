#include "xml/KelBlowFish.h"

#include <cstring>

namespace {
#include "xml/KelBlowFishTables.inc"

std::uint32_t LoadLittle(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreLittle(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
}  // namespace

CKelBlowFish::CKelBlowFish(const std::uint8_t* key, std::size_t keyLength)
{
    std::memcpy(p_, kInitialP, sizeof(p_));
    std::memcpy(s_, kInitialS, sizeof(s_));
    if (keyLength > kMaxKeyLength) keyLength = kMaxKeyLength;
    if (key && keyLength > 0) {
        std::size_t j = 0;
        for (std::uint32_t& p : p_) {
            std::uint32_t data = 0;
            for (int k = 0; k < 4; ++k) {
                data = data << 8 | key[j];
                j = (j + 1) % keyLength;
            }
            p ^= data;
        }
    }
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (int i = 0; i < 18; i += 2) {
        Encipher(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (int i = 0; i < 256; i += 2) {
            Encipher(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

inline std::uint32_t CKelBlowFish::F(std::uint32_t x) const
{
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void CKelBlowFish::Encipher(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // Two rounds per step, so the halves never need swapping.
    for (int i = 0; i < 16; i += 2) {
        l ^= p_[i];
        r ^= F(l);
        r ^= p_[i + 1];
        l ^= F(r);
    }
    left = r ^ p_[17];
    right = l ^ p_[16];
}

void CKelBlowFish::Decipher(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 17; i > 1; i -= 2) {
        l ^= p_[i];
        r ^= F(l);
        r ^= p_[i - 1];
        l ^= F(r);
    }
    left = r ^ p_[0];
    right = l ^ p_[1];
}

void CKelBlowFish::EncipherBlocks(std::uint8_t* data, std::size_t size) const
{
    for (std::uint8_t* end = data + size / kBlockSize * kBlockSize; data != end; data += kBlockSize) {
        std::uint32_t left = LoadLittle(data);
        std::uint32_t right = LoadLittle(data + 4);
        Encipher(left, right);
        StoreLittle(data, left);
        StoreLittle(data + 4, right);
    }
}

void CKelBlowFish::DecipherBlocks(std::uint8_t* data, std::size_t size) const
{
    for (std::uint8_t* end = data + size / kBlockSize * kBlockSize; data != end; data += kBlockSize) {
        std::uint32_t left = LoadLittle(data);
        std::uint32_t right = LoadLittle(data + 4);
        Decipher(left, right);
        StoreLittle(data, left);
        StoreLittle(data + 4, right);
    }
}
