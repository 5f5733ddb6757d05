#pragma once
#include "xml/KelBlowFish.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// The 40-byte header in front of an enciphered file's data; every number is
// little-endian on disk.
struct _st_KELFILEHEADER {
    BYTE signature[8];      // "TORVA" 02 04 09
    WORD format;            // 1
    BYTE reserved[6];       // zero
    ULONGLONG plainLength;  // bytes given to the first write
    SYSTEMTIME created;     // local time the header was written, milliseconds 0
};
static_assert(sizeof(_st_KELFILEHEADER) == 40, "header layout");

// A file that reads enciphered resource files (recognised by their header
// signature) deciphered, and plain files unchanged; written files get the
// header and enciphered data. Positions, seeks and lengths that callers see
// count data bytes only: the header is hidden. Failures are reported by return
// values, never thrown.
class CKelFileBlowFish {
public:
    // Open flags (access, sharing and creation, combinable as for CreateFile).
    enum : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };
    // Seek origins.
    enum : UINT { begin = 0, current = 1, end = 2 };

    static constexpr UINT kHeaderSize = sizeof(_st_KELFILEHEADER);

    CKelFileBlowFish();
    // Works on a handle the caller keeps owning (not closed by this object).
    explicit CKelFileBlowFish(HANDLE file);
    virtual ~CKelFileBlowFish();
    CKelFileBlowFish(const CKelFileBlowFish&) = delete;
    CKelFileBlowFish& operator=(const CKelFileBlowFish&) = delete;

    // Opens the file; a readable file is probed for the header: with the
    // signature it reads enciphered, otherwise (shorter files included) plain
    // from position 0. A write-only file stays enciphered.
    virtual BOOL Open(const char* path, UINT openFlags);
    virtual void Close();
    virtual void SetFilePath(const char* path);
    const std::string& GetFilePath() const { return path_; }

    // The data position (file position minus the header when enciphered).
    virtual ULONGLONG GetPosition() const;
    // Up to count data bytes, deciphered when enciphered; bytes delivered.
    virtual UINT Read(void* buffer, UINT count);
    // count bytes padded with zeros to whole blocks; enciphered (after the
    // header, written by the first write) when in the enciphered state.
    virtual BOOL Write(const void* buffer, UINT count);
    // Offsets from the beginning count data bytes; from the current position
    // or the end they pass unchanged. Returns the new data position, or -1.
    virtual LONG Seek(LONG offset, UINT origin);
    // Data length; the header is added when enciphered.
    virtual BOOL SetLength(DWORD length);
    // A new object on a duplicate of the handle, in the constructed state
    // (enciphered, header pending); null when the handle cannot be duplicated.
    virtual std::unique_ptr<CKelFileBlowFish> Duplicate() const;

    // The whole file's length, header included.
    ULONGLONG GetLength() const;
    HANDLE GetHandle() const { return file_; }
    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    bool IsEnciphered() const { return enciphered_; }
    bool IsHeaderPending() const { return headerPending_; }
    // The header read from an enciphered file, or the one prepared for writing.
    const _st_KELFILEHEADER& GetHeader() const { return header_; }

    // Whether data starts with the enciphered files' signature.
    static bool HasSignature(const void* data, size_t size);

    // Reads a whole file into a zero-filled buffer of its length + 100 bytes
    // (so the text is always zero-terminated); length is the file's full
    // length. Returns 1, or 0 with nothing allocated when the file is missing,
    // cannot be opened or is too large.
    static int ReadWholeFile(const char* path, std::vector<char>& buffer, DWORD& length);
    // The same into a string, whose memory is reused when it is large enough.
    static int ReadWholeFile(const char* path, std::string& buffer, DWORD& length);
    // The same with an enciphered file's data left as stored: its first
    // toDecipher bytes (whole blocks; 0 for a plain file) are for
    // DecipherStored, in pieces of whole blocks, in any order and on any
    // thread, so that several threads can share a large file.
    static int ReadWholeFileStored(const char* path, std::string& buffer, DWORD& length, UINT& toDecipher);
    // Deciphers size bytes (whole blocks) of stored data in place.
    static void DecipherStored(void* data, UINT size);
    // From the first data byte of a file just opened: up to count data bytes
    // as stored, an enciphered file's last partial block zero-padded;
    // toDecipher as for ReadWholeFileStored.
    UINT ReadStored(void* buffer, UINT count, UINT& toDecipher);

private:
    void Reset();
    // Grows the scratch buffer to at least size bytes and zeroes them.
    bool Scratch(size_t size);
    LONGLONG RawPosition() const;
    bool RawSeek(LONGLONG offset, DWORD origin, LONGLONG* result = nullptr) const;
    UINT RawRead(void* buffer, UINT count);
    // Reads size bytes (whole blocks) and deciphers them in place; bytes read.
    UINT ReadBlocks(std::uint8_t* out, UINT size);
    // One block through the scratch buffer, its first skip bytes dropped, the
    // rest appended to out up to count; false at the end of the file.
    bool ReadThroughScratch(UINT skip, std::uint8_t* out, UINT count, UINT& delivered);
    bool RawWrite(const void* buffer, UINT count);

    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool closeOnDelete_ = false;
    std::string path_;
    CKelBlowFish cipher_;
    std::vector<std::uint8_t> scratch_;
    bool headerPending_ = true;
    bool enciphered_ = true;
    _st_KELFILEHEADER header_{};
};
