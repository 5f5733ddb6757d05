#pragma once
#include <string>
#include <string_view>
#include <vector>

// The files `kelpack pack` leaves out: globs given with --exclude and those
// of the ignore file in the skin's folder. Paths are relative to the folder
// with '/' between names and compare without regard to letter case, as
// Windows names do. In a glob `*` and `?` stop at '/', `**` crosses it; a
// glob without '/' is held against the file name in any folder, one with '/'
// against the whole path, and one ending in '/' leaves out a folder.
class KelpackExclusions {
public:
    // The ignore file of a skin folder; it never ships itself.
    static constexpr const char* kIgnoreFile = ".kelpackignore";

    void Add(std::string_view glob);
    // One glob a line; blank lines and lines starting with '#' are skipped.
    // A missing file adds nothing.
    void AddIgnoreFile(const std::string& path);

    bool Excludes(std::string_view relative) const;

private:
    std::vector<std::string> globs_;
};

// Whether text matches glob as described above, `*` and `?` not crossing '/'.
bool KelpackGlobMatch(std::string_view glob, std::string_view text);
