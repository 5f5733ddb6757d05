/*
 * Lists every file under a folder, using a stack of relative sub-folder paths instead of
 * recursion. Each folder's volume serial and file index go into a set, so a folder reached again
 * under another name is skipped, and reparse-point folders are never pushed. Sizes and write times
 * are joined from their two 32-bit halves.
 */
#include "action/KelFolderWalk.h"

#include <windows.h>

#include <set>
#include <utility>

namespace {

// A folder whatever name it is reached by: its volume and file index.
using FolderId = std::pair<DWORD, unsigned long long>;

// Backup semantics let CreateFileA open a directory; no access rights are asked for, and the
// handle is closed before the information is read.
bool IdOf(const std::string& path, FolderId& id)
{
    const HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != FALSE;
    CloseHandle(handle);
    const unsigned long long index = static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    // A file system without indexes gives 0 for every folder: no identity then.
    if (!known || index == 0) return false;
    id = {info.dwVolumeSerialNumber, index};
    return true;
}

std::string WithSeparator(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + "/";
}

} // namespace

std::vector<KelFolderFile> KelListFolder(const std::string& folder)
{
    const std::string root = WithSeparator(folder);
    std::vector<KelFolderFile> files;
    std::set<FolderId> visited;
    // The empty relative path stands for the root; every pushed path ends in '/', so a name is
    // appended directly.
    std::vector<std::string> pending{""};
    while (!pending.empty()) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        const std::string path = root + relative;
        FolderId id;
        // An empty folder argument leaves path empty, so the current directory is queried as ".";
        // a folder without an identity is still walked, since only known ids are deduplicated.
        if (IdOf(path.empty() ? "." : path, id) && !visited.insert(id).second) continue;
        WIN32_FIND_DATAA found;
        // The "*" pattern matches every entry; a folder that cannot be opened is skipped without
        // error.
        const HANDLE find = FindFirstFileA((path + "*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) pending.push_back(relative + name + "/");
                continue;
            }
            // The size's high half is shifted by 32: nFileSizeHigh 1 and nFileSizeLow 5 give
            // 4294967301 bytes.
            files.push_back({relative + name,
                             static_cast<unsigned long long>(found.nFileSizeHigh) << 32 | found.nFileSizeLow,
                             static_cast<unsigned long long>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                                 found.ftLastWriteTime.dwLowDateTime});
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    return files;
}
