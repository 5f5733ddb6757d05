#include "services/HttpTransport.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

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

// Renames the file that handle writes to path, replacing what is there.
// Through the open handle this is one round trip to the Wine server; MoveFileEx
// opens the file again, renames it and closes it (four). The name goes through
// the ANSI code page, as MoveFileExA takes it.
bool RenameOpenFile(HANDLE file, const char* path)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 0) return false;
    std::vector<char> storage(offsetof(FILE_RENAME_INFO, FileName) + static_cast<size_t>(length) * sizeof(WCHAR));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(storage.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(length - 1) * sizeof(WCHAR);
    MultiByteToWideChar(CP_ACP, 0, path, -1, info->FileName, length);
    return SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(storage.size()));
}

bool WriteAll(HANDLE file, const char* data, int size)
{
    DWORD written = 0;
    return WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == static_cast<DWORD>(size);
}

} // namespace

DWORD HttpTransport::TimeLeft() const
{
    const DWORD elapsed = GetTickCount() - started_;
    return elapsed < limits_.deadlineMs ? limits_.deadlineMs - elapsed : 0;
}

DWORD HttpTransport::WaitLimit() const
{
    return std::min(timeoutMs_, TimeLeft());
}

bool HttpTransport::WithinLimits(unsigned long long bodyBytes) const
{
    if (bodyBytes > limits_.maxBodyBytes || TimeLeft() == 0) return false;
    const DWORD elapsed = GetTickCount() - started_;
    return elapsed < limits_.rateGraceMs ||
           bodyBytes * 1000 >= static_cast<unsigned long long>(limits_.minBytesPerSecond) * elapsed;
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
    // DELETE, so that the complete file is renamed through this handle.
    FileHandle file(
        CreateFileA(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return FALSE;

    if (savePiece_.empty()) savePiece_.resize(kSavePieceSize);
    char* const piece = savePiece_.data();
    unsigned long long total = 0;
    for (;;) {
        const int got = Read(piece, kSavePieceSize);
        if (got == 0) break;
        if (got > 0) total += static_cast<unsigned>(got);
        if (got < 0 || !WithinLimits(total) || !WriteAll(file.Get(), piece, got)) {
            file.Close();
            DeleteFileA(temp.c_str());
            return FALSE;
        }
    }
    const bool renamed = RenameOpenFile(file.Get(), path);
    file.Close();
    // A system that takes no rename through the handle gets the move by name.
    if (!renamed && !MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temp.c_str());
        return FALSE;
    }
    return TRUE;
}
