#include "services/HttpTransport.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMaxUrlLength = 4096;
constexpr char kTempSuffix[] = ".__T";

// A file handle that closes itself.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool IsValid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    void Close()
    {
        if (IsValid()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

bool WriteAll(HANDLE file, const char* data, int size)
{
    DWORD written = 0;
    return WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == static_cast<DWORD>(size);
}

} // namespace

HttpUrl ParseHttpUrl(const char* url)
{
    HttpUrl parsed;
    if (!url) return parsed;
    std::string text(url, strnlen(url, kMaxUrlLength));
    size_t at = 0;
    if (text.size() >= 7 && _strnicmp(text.c_str(), "http://", 7) == 0) at = 7;

    const size_t end = text.find_first_of(":/", at);
    parsed.host = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (end == std::string::npos) return parsed;

    if (text[end] == ':') {
        parsed.port = std::atoi(text.c_str() + end + 1);
        const size_t slash = text.find('/', end);
        if (slash != std::string::npos) parsed.path = text.substr(slash);
    } else {
        parsed.path = text.substr(end);
    }
    return parsed;
}

BOOL HttpTransport::DownloadToFile(const char* url, const char* path)
{
    Close();
    if (!Request(url)) return FALSE;
    PrepareTarget(path);
    const BOOL saved = SaveBody(path);
    Close();
    return saved;
}

BOOL HttpTransport::SaveBody(const char* path)
{
    if (!path || !*path) return FALSE;
    const std::string temp = std::string(path) + kTempSuffix;
    FileHandle file(CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return FALSE;

    char piece[kPieceSize];
    for (;;) {
        const int got = Read(piece, kPieceSize);
        if (got == 0) break;
        if (got < 0 || !WriteAll(file.Get(), piece, got)) {
            file.Close();
            DeleteFileA(temp.c_str());
            return FALSE;
        }
    }
    file.Close();
    if (!MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temp.c_str());
        return FALSE;
    }
    return TRUE;
}
