/*
 * Checks the block cipher against published vectors in two layouts. The first passes a pair of
 * 32-bit halves to Encipher and Decipher. The second runs bytes, in the layout a resource file
 * stores, through EncipherBlocks and DecipherBlocks. The byte tests also pin how a trailing
 * partial block is treated, a known answer for the resource files' key, and that enciphering
 * several blocks in one call equals enciphering them one at a time. Every case round-trips, so
 * deciphering must undo enciphering exactly.
 */
#include "xml/KelBlowFish.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
// Published Blowfish test vectors (8-byte keys; halves as big-endian words).
struct Vector {
    std::uint64_t key;
    std::uint64_t plain;
    std::uint64_t cipher;
};

// Each entry is a key, a plaintext block and its expected ciphertext, each written as a 64-bit
// number whose high half is the left word.
const Vector kVectors[] = {
    {0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
    {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
    {0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
    {0x1111111111111111, 0x1111111111111111, 0x2466DD878B963C9D},
    {0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
    {0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D},
    {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x59C68245EB05282B},
};

std::vector<std::uint8_t> KeyBytes(std::uint64_t key)
{
    std::vector<std::uint8_t> bytes(8);
    // Emits the key most significant byte first, so 0x0123456789ABCDEF becomes 01 23 45 67 89 AB
    // CD EF.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(key >> (56 - 8 * i));
    return bytes;
}

// The block as stored in a resource file: each half little-endian.
std::vector<std::uint8_t> FileBlock(std::uint64_t block)
{
    std::vector<std::uint8_t> bytes(8);
    // The left (high) half goes in bytes 0 to 3 and the right half in bytes 4 to 7, each low byte
    // first, so 0x0123456789ABCDEF becomes 67 45 23 01 EF CD AB 89.
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(block >> (32 + 8 * i));
        bytes[4 + i] = static_cast<std::uint8_t>(block >> (8 * i));
    }
    return bytes;
}

TEST(CKelBlowFish, PublishedVectors)
{
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(testing::Message() << std::hex << v.key);
        const std::vector<std::uint8_t> key = KeyBytes(v.key);
        const CKelBlowFish cipher(key.data(), key.size());
        // Splits the plaintext into the left and right words that Encipher and Decipher change in
        // place.
        std::uint32_t left = static_cast<std::uint32_t>(v.plain >> 32);
        std::uint32_t right = static_cast<std::uint32_t>(v.plain);
        cipher.Encipher(left, right);
        // Joins the halves back, left on top, to compare with the vector as one number.
        EXPECT_EQ((static_cast<std::uint64_t>(left) << 32) | right, v.cipher);
        cipher.Decipher(left, right);
        EXPECT_EQ((static_cast<std::uint64_t>(left) << 32) | right, v.plain);
    }
}

TEST(CKelBlowFish, PublishedVectorsInTheFileBlockLayout)
{
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(testing::Message() << std::hex << v.key);
        const std::vector<std::uint8_t> key = KeyBytes(v.key);
        const CKelBlowFish cipher(key.data(), key.size());
        std::vector<std::uint8_t> block = FileBlock(v.plain);
        // The block is enciphered in place, so the byte layer must read and write each half low
        // byte first to match the word-level result.
        cipher.EncipherBlocks(block.data(), block.size());
        EXPECT_EQ(block, FileBlock(v.cipher));
        cipher.DecipherBlocks(block.data(), block.size());
        EXPECT_EQ(block, FileBlock(v.plain));
    }
}

// The resource files' own key on a known text, computed independently.
TEST(CKelBlowFish, ResourceKeyKnownAnswer)
{
    // The trailing zero is part of the 15-byte key, because sizeof counts it.
    const std::uint8_t key[15] = {'Q', 'X', 'B', 'R', 'T', '$', '$', '$', 'Z', 'W', 'M', 'L', 'K', 'J', 0};
    const CKelBlowFish cipher(key, sizeof(key));
    // The 15-character text plus its terminator fill exactly two 8-byte blocks.
    std::uint8_t data[16] = "<CONFIG_INFO/>\n";
    const std::uint8_t expected[16] = {0x08, 0x7c, 0x4c, 0x33, 0xff, 0xf7, 0x85, 0xf3,
                                       0xb6, 0x53, 0xec, 0xf6, 0x6b, 0x1e, 0x14, 0xf2};
    // These 16 output bytes are the same data the file tests store after a header, to show that
    // whole-file reads decipher with this key.
    cipher.EncipherBlocks(data, sizeof(data));
    EXPECT_EQ(std::memcmp(data, expected, sizeof(data)), 0);
}

TEST(CKelBlowFish, PartialTrailingBlockIsLeftAlone)
{
    const std::uint8_t key[] = {1, 2, 3};
    const CKelBlowFish cipher(key, sizeof(key));
    // Twenty-one bytes are two whole blocks followed by five bytes that do not make a block.
    std::vector<std::uint8_t> data(21);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<std::uint8_t> original = data;
    cipher.EncipherBlocks(data.data(), data.size());
    EXPECT_NE(std::memcmp(data.data(), original.data(), 16), 0);
    // The five trailing bytes must come through unchanged, since no block covers them.
    EXPECT_EQ(std::memcmp(data.data() + 16, original.data() + 16, 5), 0);
    cipher.DecipherBlocks(data.data(), data.size());
    // Deciphering restores the whole buffer, so the untouched tail needs no special handling on
    // the way back.
    EXPECT_EQ(data, original);
}

// Any number of blocks, enciphered together, as each block alone: blocks are
// taken two at a time with a single one left at the end of an odd count.
TEST(CKelBlowFish, BlocksTogetherMatchBlocksAlone)
{
    const std::uint8_t key[15] = {'Q', 'X', 'B', 'R', 'T', '$', '$', '$', 'Z', 'W', 'M', 'L', 'K', 'J', 0};
    const CKelBlowFish cipher(key, sizeof(key));
    // Counts 1 to 5 cover one lone block, pairs only, and pairs followed by a single block.
    for (std::size_t blocks = 1; blocks <= 5; ++blocks) {
        SCOPED_TRACE(blocks);
        std::vector<std::uint8_t> data(blocks * CKelBlowFish::kBlockSize);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37 + 11);
        const std::vector<std::uint8_t> original = data;
        std::vector<std::uint8_t> alone = data;
        // The reference result: each 8-byte block enciphered by a call of its own.
        for (std::size_t at = 0; at < alone.size(); at += CKelBlowFish::kBlockSize) {
            cipher.EncipherBlocks(alone.data() + at, CKelBlowFish::kBlockSize);
        }
        cipher.EncipherBlocks(data.data(), data.size());
        EXPECT_EQ(data, alone);
        cipher.DecipherBlocks(data.data(), data.size());
        EXPECT_EQ(data, original);
    }
}
}  // namespace
