#pragma once
#include <string>
#include <vector>

// One file found under a folder.
struct KelFolderFile {
    // The path under the folder, '/' between names.
    std::string relative;
    unsigned long long size = 0;
    // Last write time in FILETIME ticks.
    unsigned long long written = 0;
};

// Every file under folder, sub-folders too. Folders that are symbolic links,
// junctions or other reparse points are not entered, and a folder met again
// under another name (a link the file system shows as a plain folder) is not
// walked twice, so a link back to a parent lists each file once instead of
// without end.
std::vector<KelFolderFile> KelListFolder(const std::string& folder);
