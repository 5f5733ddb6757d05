/*
 * Wraps a Win32 file handle so resource files are read either as Blowfish-enciphered data behind a
 * 40-byte header or as plain bytes, and new files are written enciphered. Open probes for the
 * header signature and sets enciphered_. Read, Seek, GetPosition and SetLength then shift offsets
 * by kHeaderSize, so callers count data bytes only. Enciphered reads always fetch whole 8-byte
 * blocks, either into the caller's buffer or, for a partial first or last block, through a reused
 * scratch buffer. Write emits the header once, then zero-pads each call's data to whole blocks
 * before enciphering it. The static whole-file readers open, size, allocate and read in one call,
 * optionally leaving deciphering to the caller.
 */
#include "xml/KelFileBlowFish.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// The fixed key of every resource file: 14 letters and a terminating zero.
constexpr std::uint8_t kKey[15] = {'Q', 'X', 'B', 'R', 'T', '$', '$', '$', 'Z', 'W', 'M', 'L', 'K', 'J', 0};
// Open treats a file as enciphered only when its first eight bytes equal these.
constexpr BYTE kSignature[8] = {'T', 'O', 'R', 'V', 'A', 0x02, 0x04, 0x09};
constexpr WORD kFormat = 1;
constexpr UINT kBlock = CKelBlowFish::kBlockSize;
// Larger reads are cut to this, so sizes rounded up to blocks cannot wrap.
constexpr UINT kMaxTransfer = 0x7FFFFF00;

// For example, 13 becomes 16 and 16 stays 16; with sizes capped at kMaxTransfer the addition
// cannot wrap a UINT.
UINT RoundUp(UINT size) { return (size + kBlock - 1) / kBlock * kBlock; }

// The data as stored, with the bytes left to decipher at its start.
template <class Buffer>
int ReadWholeStored(const char* path, Buffer& buffer, DWORD& length, UINT& toDecipher)
{
    // toDecipher is cleared first, so every early return leaves it at 0.
    toDecipher = 0;
    if (!path) return 0;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
    CKelFileBlowFish file;
    if (!file.Open(path, CKelFileBlowFish::modeRead | CKelFileBlowFish::shareDenyWrite)) return 0;
    const ULONGLONG fileLength = file.GetLength();
    // Larger files are refused rather than cut, because the read size passed on is a UINT.
    if (fileLength > kMaxTransfer) return 0;
    try {
        // Left as it was when this throws.
        buffer.assign(static_cast<size_t>(fileLength) + 100, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The read count is not checked: unread bytes stay zero from assign. length is the file's full
    // length, which for an enciphered file includes the header.
    file.ReadStored(buffer.data(), static_cast<UINT>(fileLength), toDecipher);
    length = static_cast<DWORD>(fileLength);
    return 1;
}

template <class Buffer>
int ReadWhole(const char* path, Buffer& buffer, DWORD& length)
{
    UINT toDecipher = 0;
    if (!ReadWholeStored(path, buffer, length, toDecipher)) return 0;
    // A plain file yields toDecipher 0, so nothing is changed.
    CKelFileBlowFish::DecipherStored(buffer.data(), toDecipher);
    return 1;
}

// Built once on first call as a function-local static; deciphering only reads its tables, so
// DecipherStored needs no file object.
const CKelBlowFish& FileCipher()
{
    static const CKelBlowFish cipher(kKey, sizeof(kKey));
    return cipher;
}

// Milliseconds are zeroed as the header layout states.
_st_KELFILEHEADER NewHeader(ULONGLONG plainLength)
{
    _st_KELFILEHEADER header{};
    std::memcpy(header.signature, kSignature, sizeof(kSignature));
    header.format = kFormat;
    header.plainLength = plainLength;
    GetLocalTime(&header.created);
    header.created.wMilliseconds = 0;
    return header;
}

DWORD AccessOf(UINT flags)
{
    // Only the low two bits select access; any value other than write or read-write, 3 included,
    // gives read-only.
    switch (flags & 3) {
    case CKelFileBlowFish::modeWrite: return GENERIC_WRITE;
    case CKelFileBlowFish::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
    }
}

DWORD ShareOf(UINT flags)
{
    // Bits 4-6 select sharing; shareExclusive, and any unlisted value, share nothing.
    switch (flags & 0x70) {
    case CKelFileBlowFish::shareDenyWrite: return FILE_SHARE_READ;
    case CKelFileBlowFish::shareDenyRead: return FILE_SHARE_WRITE;
    case CKelFileBlowFish::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return 0;
    }
}

DWORD CreationOf(UINT flags)
{
    // Without modeCreate the file must already exist. With it, modeNoTruncate keeps an existing
    // file's contents; otherwise the file is created or emptied.
    if (!(flags & CKelFileBlowFish::modeCreate)) return OPEN_EXISTING;
    return (flags & CKelFileBlowFish::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}
}  // namespace

// Each object builds its own key schedule.
CKelFileBlowFish::CKelFileBlowFish() : cipher_(kKey, sizeof(kKey)) { Reset(); }

// closeOnDelete_ stays false, so Close and the destructor leave the caller's handle open.
CKelFileBlowFish::CKelFileBlowFish(HANDLE file) : CKelFileBlowFish() { file_ = file; }

CKelFileBlowFish::~CKelFileBlowFish() { Close(); }

// The state of a new or just-opened file: data goes out enciphered, and the first write emits a
// header.
void CKelFileBlowFish::Reset()
{
    headerPending_ = true;
    enciphered_ = true;
    header_ = NewHeader(0);
}

BOOL CKelFileBlowFish::Open(const char* path, UINT openFlags)
{
    // Closing first releases any handle this object owns; after a failed open the object stays
    // closed.
    Close();
    if (!path) return FALSE;
    const HANDLE file = CreateFileA(path, AccessOf(openFlags), ShareOf(openFlags), nullptr, CreationOf(openFlags),
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    file_ = file;
    closeOnDelete_ = true;
    SetFilePath(path);
    Reset();
    // A write-only handle cannot be read, so there is no probe and the file stays enciphered with
    // its header pending.
    if ((openFlags & 3) == modeWrite) return TRUE;

    _st_KELFILEHEADER probe{};
    // After a matching probe the file pointer sits just past the header, at data position 0.
    const UINT got = RawRead(&probe, kHeaderSize);
    if (got == kHeaderSize && HasSignature(&probe, got)) {
        header_ = probe;
        return TRUE;
    }
    // An empty file stays enciphered so that writing it makes an enciphered
    // file; anything else without the signature (shorter files included) is
    // plain and read from the start.
    if (got > 0) {
        enciphered_ = false;
        RawSeek(0, FILE_BEGIN);
    }
    return TRUE;
}

void CKelFileBlowFish::Close()
{
    // Only owned handles are closed; a borrowed handle is just forgotten.
    if (file_ != INVALID_HANDLE_VALUE && closeOnDelete_) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    closeOnDelete_ = false;
}

void CKelFileBlowFish::SetFilePath(const char* path) { path_ = path ? path : ""; }

bool CKelFileBlowFish::Scratch(size_t size)
{
    try {
        // The buffer only grows, so repeated block-sized calls reuse it; a failed allocation
        // returns false.
        if (scratch_.size() < size) scratch_.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::fill_n(scratch_.begin(), size, std::uint8_t{0});
    return true;
}

LONGLONG CKelFileBlowFish::RawPosition() const
{
    LONGLONG position = 0;
    // A failed query yields 0, which GetPosition and Read treat as the start of the data.
    return RawSeek(0, FILE_CURRENT, &position) ? position : 0;
}

bool CKelFileBlowFish::RawSeek(LONGLONG offset, DWORD origin, LONGLONG* result) const
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER moved{};
    if (!SetFilePointerEx(file_, distance, &moved, origin)) return false;
    if (result) *result = moved.QuadPart;
    return true;
}

UINT CKelFileBlowFish::RawRead(void* buffer, UINT count)
{
    DWORD got = 0;
    // A failed ReadFile counts as 0 bytes, the same as the end of the file.
    if (!ReadFile(file_, buffer, count, &got, nullptr)) return 0;
    return got;
}

bool CKelFileBlowFish::RawWrite(const void* buffer, UINT count)
{
    DWORD written = 0;
    // A short write counts as failure.
    return WriteFile(file_, buffer, count, &written, nullptr) && written == count;
}

ULONGLONG CKelFileBlowFish::GetPosition() const
{
    if (!IsOpen()) return 0;
    const LONGLONG raw = RawPosition();
    if (!enciphered_) return static_cast<ULONGLONG>(raw);
    // Positions inside the header, such as right after a write-only open before any write, report
    // data position 0.
    return raw > kHeaderSize ? static_cast<ULONGLONG>(raw - kHeaderSize) : 0;
}

UINT CKelFileBlowFish::Read(void* buffer, UINT count)
{
    if (!IsOpen() || !buffer || count == 0) return 0;
    count = std::min(count, kMaxTransfer);
    if (!enciphered_) return RawRead(buffer, count);

    // Blocks are deciphered whole: start at the block holding the position and
    // hand over only the bytes asked for, so any count and position works.
    // Whole blocks go straight into the caller's buffer; only a partial first
    // or last block passes through the scratch buffer.
    const LONGLONG raw = RawPosition();
    // At data position 13, lead is 5: the read seeks to the block at data byte 8, and the scratch
    // block delivers bytes 13-15.
    const ULONGLONG position = raw > kHeaderSize ? static_cast<ULONGLONG>(raw - kHeaderSize) : 0;
    const UINT lead = static_cast<UINT>(position % kBlock);
    if (!RawSeek(static_cast<LONGLONG>(kHeaderSize + position - lead), FILE_BEGIN)) return 0;
    std::uint8_t* out = static_cast<std::uint8_t*>(buffer);
    UINT delivered = 0;
    bool more = true;
    if (lead > 0) {
        more = ReadThroughScratch(lead, out, count, delivered);
    }
    // Only full blocks still wanted; with count 20 after 3 lead bytes, 17 remain, so 16 go
    // straight to out and 1 comes through scratch.
    const UINT whole = (count - delivered) / kBlock * kBlock;
    if (more && whole > 0) {
        const UINT got = ReadBlocks(out + delivered, whole);
        delivered += got;
        // A short result means the file ended, so no further read is tried.
        more = got == whole;
    }
    if (more && delivered < count) ReadThroughScratch(0, out, count, delivered);
    // Nothing to deliver leaves the position where it was (an empty file
    // stays empty for a following write).
    RawSeek(delivered > 0 ? static_cast<LONGLONG>(kHeaderSize + position + delivered) : raw, FILE_BEGIN);
    return delivered;
}

UINT CKelFileBlowFish::ReadStored(void* buffer, UINT count, UINT& toDecipher)
{
    toDecipher = 0;
    if (!IsOpen() || !buffer || count == 0) return 0;
    count = std::min(count, kMaxTransfer);
    if (!enciphered_) return RawRead(buffer, count);
    // As Read from the first data byte: whole blocks, and only those.
    auto* out = static_cast<std::uint8_t*>(buffer);
    // Whole blocks only. A file of 40 + 13 bytes read with count 53 requests 48 and gets 13; bytes
    // 13-15 are zeroed, and toDecipher is 16.
    const UINT got = RawRead(out, count / kBlock * kBlock);
    std::fill(out + got, out + RoundUp(got), std::uint8_t{0});
    toDecipher = RoundUp(got);
    return got;
}

void CKelFileBlowFish::DecipherStored(void* data, UINT size)
{
    FileCipher().DecipherBlocks(static_cast<std::uint8_t*>(data), size);
}

UINT CKelFileBlowFish::ReadBlocks(std::uint8_t* out, UINT size)
{
    const UINT got = RawRead(out, size);
    // A file cut inside a block: its last block is deciphered zero-padded.
    std::fill(out + got, out + RoundUp(got), std::uint8_t{0});
    // Zero bytes read round up to 0, so nothing is deciphered.
    cipher_.DecipherBlocks(out, RoundUp(got));
    return got;
}

bool CKelFileBlowFish::ReadThroughScratch(UINT skip, std::uint8_t* out, UINT count, UINT& delivered)
{
    if (!Scratch(kBlock)) return false;
    const UINT got = ReadBlocks(scratch_.data(), kBlock);
    // When the block holds no more than skip bytes, for example skip 5 with only 4 read, nothing
    // is delivered.
    const UINT take = got > skip ? std::min(count - delivered, got - skip) : 0;
    std::memcpy(out + delivered, scratch_.data() + skip, take);
    delivered += take;
    // Only a full block means more data may follow.
    return got == kBlock;
}

BOOL CKelFileBlowFish::Write(const void* buffer, UINT count)
{
    // A null buffer is accepted only with count 0.
    if (!IsOpen() || (!buffer && count > 0) || count > kMaxTransfer) return FALSE;
    const UINT size = RoundUp(count);
    if (!Scratch(size)) return FALSE;
    // The header precedes any data and is written once per Reset, so even a count-0 first write
    // emits it.
    if (enciphered_ && headerPending_) {
        header_ = NewHeader(count);
        if (!RawWrite(&header_, kHeaderSize)) return FALSE;
        headerPending_ = false;
    }
    if (size == 0) return TRUE;
    // Bytes from count up to size stay zero from Scratch, so a 13-byte write stores 16 bytes, 3 of
    // them padding.
    std::memcpy(scratch_.data(), buffer, count);
    if (enciphered_) cipher_.EncipherBlocks(scratch_.data(), size);
    return RawWrite(scratch_.data(), size) ? TRUE : FALSE;
}

LONG CKelFileBlowFish::Seek(LONG offset, UINT origin)
{
    // origin is unsigned, so this single comparison rejects every value that would index past
    // kOrigins.
    if (!IsOpen() || origin > end) return -1;
    LONGLONG target = offset;
    if (origin == begin && enciphered_) target += kHeaderSize;
    LONGLONG raw = 0;
    static constexpr DWORD kOrigins[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    if (!RawSeek(target, kOrigins[origin], &raw)) return -1;
    return static_cast<LONG>(enciphered_ ? raw - kHeaderSize : raw);
}

BOOL CKelFileBlowFish::SetLength(DWORD length)
{
    if (!IsOpen()) return FALSE;
    // A data length of 100 on an enciphered file makes the file 140 bytes; the file pointer is
    // left at that end.
    const LONGLONG raw = static_cast<LONGLONG>(length) + (enciphered_ ? kHeaderSize : 0);
    return RawSeek(raw, FILE_BEGIN) && SetEndOfFile(file_) ? TRUE : FALSE;
}

std::unique_ptr<CKelFileBlowFish> CKelFileBlowFish::Duplicate() const
{
    HANDLE copy = INVALID_HANDLE_VALUE;
    if (!IsOpen() ||
        !DuplicateHandle(GetCurrentProcess(), file_, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    // The duplicate starts in the constructor state rather than copying this object's enciphered
    // flag or header, and it owns its copy of the handle.
    auto duplicate = std::make_unique<CKelFileBlowFish>(copy);
    duplicate->closeOnDelete_ = true;
    duplicate->SetFilePath(path_.c_str());
    return duplicate;
}

ULONGLONG CKelFileBlowFish::GetLength() const
{
    LARGE_INTEGER size{};
    return IsOpen() && GetFileSizeEx(file_, &size) ? static_cast<ULONGLONG>(size.QuadPart) : 0;
}

bool CKelFileBlowFish::HasSignature(const void* data, size_t size)
{
    // Null data, or fewer than eight bytes, never matches.
    return data && size >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

int CKelFileBlowFish::ReadWholeFile(const char* path, std::vector<char>& buffer, DWORD& length)
{
    return ReadWhole(path, buffer, length);
}

int CKelFileBlowFish::ReadWholeFile(const char* path, std::string& buffer, DWORD& length)
{
    return ReadWhole(path, buffer, length);
}

int CKelFileBlowFish::ReadWholeFileStored(const char* path, std::string& buffer, DWORD& length, UINT& toDecipher)
{
    return ReadWholeStored(path, buffer, length, toDecipher);
}
