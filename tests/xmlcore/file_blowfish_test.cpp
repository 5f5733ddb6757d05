/*
 * Tests the enciphered file class end to end. A file written through it starts with a 40-byte
 * header (signature, a 16-bit field, zeros, the plain length and a creation time), followed by
 * data padded to whole 8-byte blocks. Reading through Read, Seek or the whole-file readers gives
 * back the written bytes plus that zero padding. Files without the signature pass through
 * unchanged. The whole-file readers report the raw file size and return a buffer 100 bytes longer,
 * zero past the data; the stored variant leaves deciphering to the caller. Failed opens, and calls
 * on closed objects, return 0, false or -1 and leave their outputs untouched.
 */
#include "xml/KelFileBlowFish.h"
#include "xml/KelKeyContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// The first eight bytes of a file decide whether it is read as enciphered; the later tests show
// that no other header byte is needed for this.
const Bytes kSignature = {'T', 'O', 'R', 'V', 'A', 0x02, 0x04, 0x09};

class FileBlowFishTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const
    {
        // Prefixing the current test's name gives each test its own files in the working
        // directory, and a rerun overwrites them.
        return std::string("xmlcore_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
    }

    static void Put(const std::string& path, const Bytes& bytes)
    {
        // Truncation stops a shorter write from keeping the tail of an earlier file of the same
        // name.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static Bytes Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

    // Writes data through the class in one piece (or the given pieces).
    static void Encipher(const std::string& path, const std::vector<Bytes>& pieces)
    {
        CKelFileBlowFish file;
        // Each Write call is padded and enciphered on its own, so splitting data into pieces
        // changes the stored bytes.
        ASSERT_TRUE(file.Open(path.c_str(), CKelFileBlowFish::modeCreate | CKelFileBlowFish::modeWrite));
        for (const Bytes& piece : pieces) ASSERT_TRUE(file.Write(piece.data(), static_cast<UINT>(piece.size())));
    }

    static Bytes Pattern(size_t size)
    {
        Bytes bytes(size);
        // The xor with i >> 8 changes the pattern in each 256-byte stretch, so a block enciphered
        // at the wrong offset still fails to match.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 131 + 7) ^ (i >> 8));
        return bytes;
    }

    static LONGLONG RawPosition(const CKelFileBlowFish& file)
    {
        LARGE_INTEGER zero{};
        LARGE_INTEGER position{};
        // A zero move from FILE_CURRENT reads back the handle's raw pointer, header included,
        // without moving it.
        SetFilePointerEx(file.GetHandle(), zero, &position, FILE_CURRENT);
        return position.QuadPart;
    }
};

TEST_F(FileBlowFishTest, WrittenFileHasTheHeaderAndReadsBack)
{
    const Bytes plain = Pattern(1000);
    Encipher(Path("a"), {plain});
    const Bytes raw = Get(Path("a"));
    // 1000 is a multiple of 8, so there is no padding: a 40-byte header plus 1000 data bytes.
    ASSERT_EQ(raw.size(), 40u + 1000u);
    EXPECT_TRUE(std::equal(kSignature.begin(), kSignature.end(), raw.begin()));
    // Bytes 8 and 9 are a 16-bit little-endian field that a new file sets to 1.
    EXPECT_EQ(raw[8] | raw[9] << 8, 1);
    EXPECT_EQ(Bytes(raw.begin() + 10, raw.begin() + 16), Bytes(6, 0));
    ULONGLONG length = 0;
    // Bytes 16 to 23 hold the plain length in host byte order.
    std::memcpy(&length, raw.data() + 16, 8);
    EXPECT_EQ(length, 1000u);
    SYSTEMTIME created;
    // Bytes 24 to 39 are a SYSTEMTIME of creation, written with its milliseconds cleared.
    std::memcpy(&created, raw.data() + 24, sizeof(created));
    EXPECT_GE(created.wYear, 2000);
    EXPECT_GE(created.wMonth, 1);
    EXPECT_LE(created.wMonth, 12);
    EXPECT_EQ(created.wMilliseconds, 0);
    EXPECT_NE(Bytes(raw.begin() + 40, raw.end()), plain);

    CKelFileBlowFish file;
    ASSERT_TRUE(file.Open(Path("a").c_str(), CKelFileBlowFish::modeRead));
    EXPECT_TRUE(file.IsEnciphered());
    EXPECT_EQ(file.GetHeader().plainLength, 1000u);
    Bytes back(1000);
    EXPECT_EQ(file.Read(back.data(), 1000), 1000u);
    EXPECT_EQ(back, plain);
    // A read at the end of the data returns 0.
    EXPECT_EQ(file.Read(back.data(), 1000), 0u);
}

TEST_F(FileBlowFishTest, KnownEncipheredFileReadsAsText)
{
    // The header fields other than the signature are not checked.
    Bytes raw = kSignature;
    raw.resize(40, 0xEE);
    // The cipher tests' known answer for "<CONFIG_INFO/>\n" under the resource key.
    const Bytes data = {0x08, 0x7c, 0x4c, 0x33, 0xff, 0xf7, 0x85, 0xf3,
                        0xb6, 0x53, 0xec, 0xf6, 0x6b, 0x1e, 0x14, 0xf2};
    raw.insert(raw.end(), data.begin(), data.end());
    Put(Path("known"), raw);

    std::vector<char> buffer;
    DWORD length = 0;
    ASSERT_EQ(CKelFileBlowFish::ReadWholeFile(Path("known").c_str(), buffer, length), 1);
    // The reported length is the raw file size, 40 + 16 = 56, not the length of the text.
    EXPECT_EQ(length, 56u);
    ASSERT_EQ(buffer.size(), 156u);
    EXPECT_STREQ(buffer.data(), "<CONFIG_INFO/>\n");
    // Beyond the 15 characters, all 141 bytes are zero: the deciphered terminator and the 100-byte
    // zero tail.
    EXPECT_EQ(std::count(buffer.begin() + 15, buffer.end(), 0), 141);
}

TEST_F(FileBlowFishTest, ThirteenBytesReadWholeAsTextAndZeros)
{
    Encipher(Path("13"), {Text("Hello, world!")});
    // Thirteen bytes pad to 16, plus the 40-byte header gives 56.
    EXPECT_EQ(Get(Path("13")).size(), 56u);
    std::vector<char> buffer;
    DWORD length = 0;
    ASSERT_EQ(CKelFileBlowFish::ReadWholeFile(Path("13").c_str(), buffer, length), 1);
    EXPECT_EQ(length, 56u);
    EXPECT_EQ(std::string(buffer.data()), "Hello, world!");
    EXPECT_TRUE(std::all_of(buffer.begin() + 13, buffer.end(), [](char c) { return c == 0; }));
}

TEST_F(FileBlowFishTest, LargeFilesReadWholeAsWritten)
{
    // Sizes around the one from which a read is deciphered on two threads,
    // and a file cut inside its last block (deciphered zero-padded).
    const struct {
        size_t size;
        size_t cut;
    } cases[] = {{128 * 1024 - 8, 0}, {128 * 1024, 0}, {300001, 0}, {300000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " cut " << c.cut);
        const Bytes plain = Pattern(c.size);
        Encipher(Path("large"), {plain});
        Bytes raw = Get(Path("large"));
        raw.resize(raw.size() - c.cut);
        Put(Path("large"), raw);

        std::vector<char> buffer;
        // A string of an earlier, longer file: nothing of it may show.
        std::string text(raw.size() + 5000, 'x');
        DWORD length = 0;
        DWORD textLength = 0;
        ASSERT_EQ(CKelFileBlowFish::ReadWholeFile(Path("large").c_str(), buffer, length), 1);
        // The string overload must overwrite and shrink the longer string to exactly the vector's
        // bytes.
        ASSERT_EQ(CKelFileBlowFish::ReadWholeFile(Path("large").c_str(), text, textLength), 1);
        EXPECT_EQ(length, raw.size());
        EXPECT_EQ(textLength, length);
        // The vector is the raw size plus 100 bytes.
        ASSERT_EQ(buffer.size(), raw.size() + 100);
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), text);
        // Read as stored, then deciphered in pieces from the last to the
        // first, as threads sharing a file may: the same text.
        std::string stored(raw.size() + 5000, 'y');
        DWORD storedLength = 0;
        UINT toDecipher = 0;
        ASSERT_EQ(CKelFileBlowFish::ReadWholeFileStored(Path("large").c_str(), stored, storedLength, toDecipher), 1);
        EXPECT_EQ(toDecipher % 8, 0u);
        for (UINT end = toDecipher; end > 0;) {
            // 64 KB + 8 is a multiple of 8, so every piece starts on a block boundary; going back
            // to front gives the same text only if each block deciphers without its neighbours.
            const UINT piece = std::min<UINT>(end, 64 * 1024 + 8);
            end -= piece;
            CKelFileBlowFish::DecipherStored(stored.data() + end, piece);
        }
        EXPECT_EQ(storedLength, length);
        EXPECT_EQ(stored, text);
        // Every whole block before the cut deciphers to what was written.
        const size_t whole = (raw.size() - CKelFileBlowFish::kHeaderSize) / 8 * 8;
        const size_t intact = std::min(plain.size(), whole);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + intact), Bytes(plain.begin(), plain.begin() + intact));
        if (c.cut == 0) {
            // With nothing cut, everything past the written data is zero: padding and the extra
            // tail.
            EXPECT_TRUE(std::all_of(buffer.begin() + plain.size(), buffer.end(), [](char b) { return b == 0; }));
        }
    }
}

TEST_F(FileBlowFishTest, PlainFilesAreDeliveredUnchanged)
{
    const Bytes longer = Text("<CONFIG_INFO>\n  <CONFIG name=\"A\" value=\"1\"/>\n</CONFIG_INFO>\n");
    const Bytes shorter = Text("<CONFIG_INFO/>\r\n\r\n\r\n");  // 20 bytes, less than a header
    ASSERT_GE(longer.size(), 40u);
    ASSERT_EQ(shorter.size(), 20u);
    for (const Bytes& plain : {longer, shorter}) {
        SCOPED_TRACE(plain.size());
        Put(Path("plain"), plain);
        CKelFileBlowFish file;
        ASSERT_TRUE(file.Open(Path("plain").c_str(), CKelFileBlowFish::modeRead));
        // Without the signature, even a file shorter than a header opens as plain, at position 0.
        EXPECT_FALSE(file.IsEnciphered());
        EXPECT_EQ(file.GetPosition(), 0u);
        file.Close();

        std::vector<char> buffer;
        DWORD length = 0;
        ASSERT_EQ(CKelFileBlowFish::ReadWholeFile(Path("plain").c_str(), buffer, length), 1);
        EXPECT_EQ(length, plain.size());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + length), plain);
        // A plain file also gets the 100-byte tail, and the byte after its data is zero.
        EXPECT_EQ(buffer.size(), plain.size() + 100);
        EXPECT_EQ(buffer[length], 0);
        // Nothing to decipher when read as stored.
        std::string stored;
        // Set to 1 beforehand, so the test shows that the call writes 0.
        UINT toDecipher = 1;
        ASSERT_EQ(CKelFileBlowFish::ReadWholeFileStored(Path("plain").c_str(), stored, length, toDecipher), 1);
        EXPECT_EQ(toDecipher, 0u);
        // For a plain file, the stored read equals the deciphered read, tail included.
        EXPECT_EQ(stored, std::string(buffer.begin(), buffer.end()));
    }
}

TEST_F(FileBlowFishTest, ReadsOfAnySizeAndPositionDeliverTheRightBytes)
{
    const Bytes plain = Pattern(203);
    Encipher(Path("parts"), {plain});
    const Bytes padded = [&] {
        Bytes p = plain;
        // The 203 written bytes are stored padded to 208, and reads deliver those padding zeros
        // too, up to 208 rather than the header's 203.
        p.resize(208, 0);
        return p;
    }();
    // Piece sizes below, equal to and above a block, most of them not dividing 208, so reads start
    // and stop inside blocks.
    for (UINT piece : {1u, 3u, 5u, 7u, 8u, 13u, 64u, 300u}) {
        SCOPED_TRACE(piece);
        CKelFileBlowFish file;
        ASSERT_TRUE(file.Open(Path("parts").c_str(), CKelFileBlowFish::modeRead));
        Bytes got;
        Bytes chunk(piece);
        for (UINT n; (n = file.Read(chunk.data(), piece)) > 0;) {
            // GetPosition counts the data bytes delivered so far; the header is not counted.
            EXPECT_EQ(file.GetPosition(), got.size() + n);
            got.insert(got.end(), chunk.begin(), chunk.begin() + n);
        }
        EXPECT_EQ(got, padded);
    }

    CKelFileBlowFish file;
    ASSERT_TRUE(file.Open(Path("parts").c_str(), CKelFileBlowFish::modeRead));
    EXPECT_EQ(file.Seek(5, CKelFileBlowFish::begin), 5);
    Bytes three(3);
    ASSERT_EQ(file.Read(three.data(), 3), 3u);
    EXPECT_EQ(three, Bytes(plain.begin() + 5, plain.begin() + 8));
    // The end is the padded length 208, so -3 lands at 205 and only 3 bytes remain.
    EXPECT_EQ(file.Seek(-3, CKelFileBlowFish::end), 205);
    Bytes tail(10);
    EXPECT_EQ(file.Read(tail.data(), 10), 3u);
    EXPECT_EQ(Bytes(tail.begin(), tail.begin() + 3), Bytes(padded.begin() + 205, padded.end()));
}

TEST_F(FileBlowFishTest, SignatureAloneMakesAFileEnciphered)
{
    Bytes raw = kSignature;
    // A signature, zeros for the rest of the header, and no data at all.
    raw.resize(40, 0);
    Put(Path("empty"), raw);
    CKelFileBlowFish file;
    ASSERT_TRUE(file.Open(Path("empty").c_str(), CKelFileBlowFish::modeRead));
    EXPECT_TRUE(file.IsEnciphered());
    Bytes buffer(8);
    EXPECT_EQ(file.Read(buffer.data(), 8), 0u);
}

TEST_F(FileBlowFishTest, SeekAndLengthHideTheHeader)
{
    Encipher(Path("seek"), {Pattern(64)});
    CKelFileBlowFish file;
    ASSERT_TRUE(file.Open(Path("seek").c_str(), CKelFileBlowFish::modeReadWrite));
    ASSERT_TRUE(file.IsEnciphered());
    EXPECT_EQ(file.Seek(0, CKelFileBlowFish::begin), 0);
    // Data position 0 is raw offset 40; every seek adds the header's size.
    EXPECT_EQ(RawPosition(file), 40);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.Seek(16, CKelFileBlowFish::current), 16);
    EXPECT_EQ(RawPosition(file), 56);
    EXPECT_EQ(file.Seek(0, CKelFileBlowFish::end), 64);
    EXPECT_TRUE(file.SetLength(8));
    // SetLength takes a data length, while GetLength reports the raw size: 8 + 40 = 48.
    EXPECT_EQ(file.GetLength(), 48u);
    // An origin of 7 is none of begin, current or end.
    EXPECT_EQ(file.Seek(0, 7), -1);
}

TEST_F(FileBlowFishTest, EachWritePadsAndOnlyTheFirstSetsTheLength)
{
    Encipher(Path("pieces"), {Text("abcde"), Text("fgh")});
    const Bytes raw = Get(Path("pieces"));
    // "abcde" pads to 8 and "fgh" pads to 8: 40 + 16 bytes.
    ASSERT_EQ(raw.size(), 56u);
    // The length field keeps the first write's 5, the 3 of the second is not added.
    EXPECT_EQ(raw[16], 5);

    CKelFileBlowFish file;
    ASSERT_TRUE(file.Open(Path("pieces").c_str(), CKelFileBlowFish::modeRead));
    Bytes data(16);
    ASSERT_EQ(file.Read(data.data(), 16), 16u);
    // The second write's data starts at offset 8, after the first write's padding.
    EXPECT_EQ(data, Bytes({'a', 'b', 'c', 'd', 'e', 0, 0, 0, 'f', 'g', 'h', 0, 0, 0, 0, 0}));
}

TEST_F(FileBlowFishTest, EmptyFileOpenedForReadAndWriteWritesEnciphered)
{
    Put(Path("new"), {});
    {
        CKelFileBlowFish file;
        ASSERT_TRUE(file.Open(Path("new").c_str(), CKelFileBlowFish::modeReadWrite));
        // An empty file opened for reading and writing counts as enciphered, so the first write
        // lays down a header.
        EXPECT_TRUE(file.IsEnciphered());
        Bytes nothing(8);
        EXPECT_EQ(file.Read(nothing.data(), 8), 0u);
        ASSERT_TRUE(file.Write("xyz", 3));
    }
    const Bytes raw = Get(Path("new"));
    // 40 header bytes plus "xyz" padded to 8.
    ASSERT_EQ(raw.size(), 48u);
    EXPECT_TRUE(std::equal(kSignature.begin(), kSignature.end(), raw.begin()));
}

TEST_F(FileBlowFishTest, DuplicateStartsInTheConstructedState)
{
    const Bytes plain = Text("plain text that is long enough to have a header's room");
    Put(Path("dup"), plain);
    CKelFileBlowFish file;
    ASSERT_TRUE(file.Open(Path("dup").c_str(), CKelFileBlowFish::modeRead));
    ASSERT_FALSE(file.IsEnciphered());
    // The copy has its own handle on the same path. It starts enciphered with its header pending
    // even though the source is plain, and its length is the raw size.
    const std::unique_ptr<CKelFileBlowFish> copy = file.Duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetHandle(), file.GetHandle());
    EXPECT_TRUE(copy->IsEnciphered());
    EXPECT_TRUE(copy->IsHeaderPending());
    EXPECT_EQ(copy->GetFilePath(), Path("dup"));
    EXPECT_EQ(copy->GetLength(), plain.size());

    CKelFileBlowFish closed;
    // With no open file, there is nothing to duplicate.
    EXPECT_EQ(closed.Duplicate(), nullptr);
}

TEST_F(FileBlowFishTest, MissingFilesAndClosedObjectsFailCleanly)
{
    std::vector<char> buffer = {'k'};
    DWORD length = 7;
    EXPECT_EQ(CKelFileBlowFish::ReadWholeFile(Path("missing").c_str(), buffer, length), 0);
    EXPECT_EQ(CKelFileBlowFish::ReadWholeFile(nullptr, buffer, length), 0);
    // A missing file, a null path and a directory all fail the same way.
    EXPECT_EQ(CKelFileBlowFish::ReadWholeFile(".", buffer, length), 0);
    // A failing call leaves the buffer and the length exactly as they were.
    EXPECT_EQ(buffer.size(), 1u);
    EXPECT_EQ(length, 7u);

    CKelFileBlowFish file;
    // After a failed Open, every call behaves as on a closed object.
    EXPECT_FALSE(file.Open(Path("missing").c_str(), CKelFileBlowFish::modeRead));
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_FALSE(file.Write(&byte, 1));
    EXPECT_EQ(file.Seek(0, CKelFileBlowFish::begin), -1);
    EXPECT_FALSE(file.SetLength(0));
    EXPECT_EQ(file.GetPosition(), 0u);
}

TEST(CKelKeyContainer, PreparesTheUsersContainer)
{
    // Prepare is done on the shared instance, and IsPrepared then reports it.
    EXPECT_TRUE(CKelKeyContainer::Instance().Prepare());
    EXPECT_TRUE(CKelKeyContainer::Instance().IsPrepared());
}
}  // namespace
