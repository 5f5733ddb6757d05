#include "xml/KelBlowFish.h"

#include <bit>
#include <cstring>

namespace {
#include "xml/KelBlowFishTables.inc"

using SBoxes = std::uint32_t[4][256];

std::uint32_t LoadLittle(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof(v));
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

void StoreLittle(std::uint8_t* p, std::uint32_t v)
{
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, sizeof(v));
}

[[gnu::always_inline]] inline std::uint32_t F(const SBoxes& s, std::uint32_t x)
{
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

// Sixteen rounds written out: the hot loop of every file read. The P-array is
// walked forwards to encipher and backwards to decipher; two rounds per step
// so the halves never need swapping.
#define KEL_BF_STEP(a, b) \
    l ^= p[a];            \
    r ^= F(s, l);         \
    r ^= p[b];            \
    l ^= F(s, r);

[[gnu::always_inline]] inline void EncipherPair(const std::uint32_t* p, const SBoxes& s, std::uint32_t& left, std::uint32_t& right)
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    KEL_BF_STEP(0, 1) KEL_BF_STEP(2, 3) KEL_BF_STEP(4, 5) KEL_BF_STEP(6, 7)
    KEL_BF_STEP(8, 9) KEL_BF_STEP(10, 11) KEL_BF_STEP(12, 13) KEL_BF_STEP(14, 15)
    left = r ^ p[17];
    right = l ^ p[16];
}

[[gnu::always_inline]] inline void DecipherPair(const std::uint32_t* p, const SBoxes& s, std::uint32_t& left, std::uint32_t& right)
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    KEL_BF_STEP(17, 16) KEL_BF_STEP(15, 14) KEL_BF_STEP(13, 12) KEL_BF_STEP(11, 10)
    KEL_BF_STEP(9, 8) KEL_BF_STEP(7, 6) KEL_BF_STEP(5, 4) KEL_BF_STEP(3, 2)
    left = r ^ p[0];
    right = l ^ p[1];
}

#undef KEL_BF_STEP

template <void (*Pair)(const std::uint32_t*, const SBoxes&, std::uint32_t&, std::uint32_t&)>
void CryptBlocks(const std::uint32_t* p, const SBoxes& s, std::uint8_t* data, std::size_t size)
{
    for (std::uint8_t* end = data + size / CKelBlowFish::kBlockSize * CKelBlowFish::kBlockSize; data != end;
         data += CKelBlowFish::kBlockSize) {
        std::uint32_t left = LoadLittle(data);
        std::uint32_t right = LoadLittle(data + 4);
        Pair(p, s, left, right);
        StoreLittle(data, left);
        StoreLittle(data + 4, right);
    }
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

void CKelBlowFish::Encipher(std::uint32_t& left, std::uint32_t& right) const { EncipherPair(p_, s_, left, right); }

void CKelBlowFish::Decipher(std::uint32_t& left, std::uint32_t& right) const { DecipherPair(p_, s_, left, right); }

void CKelBlowFish::EncipherBlocks(std::uint8_t* data, std::size_t size) const
{
    CryptBlocks<EncipherPair>(p_, s_, data, size);
}

void CKelBlowFish::DecipherBlocks(std::uint8_t* data, std::size_t size) const
{
    CryptBlocks<DecipherPair>(p_, s_, data, size);
}
