/*
 * Implements Blowfish enciphering and deciphering over the key-dependent P-array and S-boxes held
 * by CKelBlowFish. The constructor copies the initial tables and XORs the cycled key bytes into
 * the P-array. It then enciphers a running pair, starting from zero, and writes each result over P
 * and then the four S-boxes, so later entries depend on earlier replacements. The block routines
 * load each 8-byte block as two little-endian words, run sixteen unrolled rounds, and store the
 * result in place. Buffers are processed two blocks at a time, with one single-block call for an
 * odd leftover block.
 */
#include "xml/KelBlowFish.h"

#include <bit>
#include <cstring>

namespace {
#include "xml/KelBlowFishTables.inc"

using SBoxes = std::uint32_t[4][256];

// The copy goes through memcpy rather than a pointer cast, so byte buffers at any alignment can be
// read. On a big-endian host the word is swapped so bytes 01 02 03 04 always load as 0x04030201.
std::uint32_t LoadLittle(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof(v));
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

// Inverse of LoadLittle, so a word stored and reloaded comes back unchanged on either byte order.
void StoreLittle(std::uint8_t* p, std::uint32_t v)
{
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, sizeof(v));
}

// For x = 0x01020304 it combines a = s[0][1], b = s[1][2], c = s[2][3] and d = s[3][4] as ((a + b)
// ^ c) + d, with sums wrapping modulo 2^32.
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
    // Eight steps consume p[0] to p[15]; p[16] and p[17] whiten the output below, taken crosswise
    // because the rounds leave the halves swapped.
    KEL_BF_STEP(0, 1) KEL_BF_STEP(2, 3) KEL_BF_STEP(4, 5) KEL_BF_STEP(6, 7)
    KEL_BF_STEP(8, 9) KEL_BF_STEP(10, 11) KEL_BF_STEP(12, 13) KEL_BF_STEP(14, 15)
    left = r ^ p[17];
    right = l ^ p[16];
}

[[gnu::always_inline]] inline void DecipherPair(const std::uint32_t* p, const SBoxes& s, std::uint32_t& left, std::uint32_t& right)
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // The same rounds with P reversed end at p[3] and p[2], leaving p[1] and p[0] to undo the
    // first whitening, which makes this the inverse of EncipherPair.
    KEL_BF_STEP(17, 16) KEL_BF_STEP(15, 14) KEL_BF_STEP(13, 12) KEL_BF_STEP(11, 10)
    KEL_BF_STEP(9, 8) KEL_BF_STEP(7, 6) KEL_BF_STEP(5, 4) KEL_BF_STEP(3, 2)
    left = r ^ p[0];
    right = l ^ p[1];
}

#undef KEL_BF_STEP

// The same for two blocks at once. One block's rounds are a chain where each
// step waits for the one before; blocks are independent of each other, so a
// second chain interleaved with the first keeps the processor busy while the
// other waits for its table lookups.
#define KEL_BF_STEP2(a, b) \
    l0 ^= p[a];            \
    l1 ^= p[a];            \
    r0 ^= F(s, l0);        \
    r1 ^= F(s, l1);        \
    r0 ^= p[b];            \
    r1 ^= p[b];            \
    l0 ^= F(s, r0);        \
    l1 ^= F(s, r1);

// The halves of two neighbouring blocks, in the order their words sit in memory.
struct TwoBlocks {
    std::uint32_t l0, r0, l1, r1;
};

[[gnu::always_inline]] inline void EncipherTwo(const std::uint32_t* p, const SBoxes& s, TwoBlocks& blocks)
{
    std::uint32_t l0 = blocks.l0, r0 = blocks.r0, l1 = blocks.l1, r1 = blocks.r1;
    KEL_BF_STEP2(0, 1) KEL_BF_STEP2(2, 3) KEL_BF_STEP2(4, 5) KEL_BF_STEP2(6, 7)
    KEL_BF_STEP2(8, 9) KEL_BF_STEP2(10, 11) KEL_BF_STEP2(12, 13) KEL_BF_STEP2(14, 15)
    blocks = {r0 ^ p[17], l0 ^ p[16], r1 ^ p[17], l1 ^ p[16]};
}

[[gnu::always_inline]] inline void DecipherTwo(const std::uint32_t* p, const SBoxes& s, TwoBlocks& blocks)
{
    std::uint32_t l0 = blocks.l0, r0 = blocks.r0, l1 = blocks.l1, r1 = blocks.r1;
    KEL_BF_STEP2(17, 16) KEL_BF_STEP2(15, 14) KEL_BF_STEP2(13, 12) KEL_BF_STEP2(11, 10)
    KEL_BF_STEP2(9, 8) KEL_BF_STEP2(7, 6) KEL_BF_STEP2(5, 4) KEL_BF_STEP2(3, 2)
    blocks = {r0 ^ p[0], l0 ^ p[1], r1 ^ p[0], l1 ^ p[1]};
}

#undef KEL_BF_STEP2

// For size 27, end is 24 bytes in: the loop handles bytes 0-15, the tail call handles bytes 16-23,
// and bytes 24-26 stay as they were.
template <void (*Two)(const std::uint32_t*, const SBoxes&, TwoBlocks&),
          void (*Pair)(const std::uint32_t*, const SBoxes&, std::uint32_t&, std::uint32_t&)>
void CryptBlocks(const std::uint32_t* p, const SBoxes& s, std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kBlock = CKelBlowFish::kBlockSize;
    std::uint8_t* const end = data + size / kBlock * kBlock;
    for (; end - data >= static_cast<std::ptrdiff_t>(2 * kBlock); data += 2 * kBlock) {
        TwoBlocks blocks{LoadLittle(data), LoadLittle(data + 4), LoadLittle(data + 8), LoadLittle(data + 12)};
        Two(p, s, blocks);
        StoreLittle(data, blocks.l0);
        StoreLittle(data + 4, blocks.r0);
        StoreLittle(data + 8, blocks.l1);
        StoreLittle(data + 12, blocks.r1);
    }
    if (data != end) {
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
    // Key bytes fill each word from the top byte down and wrap around; with a 3-byte key A B C,
    // p_[0] gets A B C A and p_[1] gets B C A B.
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
    // left and right carry over between iterations and into the S-box loop, so each entry
    // enciphers the previous output under the partly replaced tables; reordering these loops
    // changes every derived table.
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
    CryptBlocks<EncipherTwo, EncipherPair>(p_, s_, data, size);
}

void CKelBlowFish::DecipherBlocks(std::uint8_t* data, std::size_t size) const
{
    CryptBlocks<DecipherTwo, DecipherPair>(p_, s_, data, size);
}
