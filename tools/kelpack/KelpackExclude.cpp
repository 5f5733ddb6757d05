/*
 * Decides which files of a skin folder are left out of a pack. Globs reach globs_ through Add,
 * either one at a time or line by line from an ignore file, trimmed and with empty ones dropped.
 * Excludes then tests a relative path against each stored glob in order and stops at the first
 * match. All matching goes through KelpackGlobMatch, which compares letters case-insensitively,
 * keeps `*` and `?` inside one path part and lets `**` span parts.
 */
#include "tools/kelpack/KelpackExclude.h"

#include "tools/kelpack/Kelpack.h"

#include <cctype>

namespace {

// Casting to unsigned char keeps bytes above 127 from reaching std::tolower as negative values.
bool SameLetter(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

} // namespace

// Walks glob and text together. On a mismatch the last star swallows one more character and
// matching resumes just after it. Example: "*.png" against "a.png": the star first takes nothing
// and '.' fails on 'a', so the star takes 'a' and ".png" then matches to the end.
bool KelpackGlobMatch(std::string_view glob, std::string_view text)
{
    // Iterative with one step back to the last star: no recursion on long names.
    size_t g = 0, t = 0;
    // starG stays npos until a star is seen, so a mismatch before any star fails at once; starT is
    // where the star's share of the text ends.
    size_t starG = std::string_view::npos, starT = 0;
    bool starCrosses = false;
    while (t < text.size()) {
        if (g < glob.size() && glob[g] == '*') {
            // Only the newest star is remembered, so starCrosses describes the star that
            // backtracking would grow.
            starCrosses = g + 1 < glob.size() && glob[g + 1] == '*';
            g += starCrosses ? 2 : 1;
            // "**/" also matches no folder at all.
            if (starCrosses && g < glob.size() && glob[g] == '/' && KelpackGlobMatch(glob.substr(g + 1), text.substr(t)))
                return true;
            starG = g;
            starT = t;
            continue;
        }
        // '?' and letters never match '/', which keeps a single star and '?' inside one name.
        if (g < glob.size() && text[t] != '/' && (glob[g] == '?' || SameLetter(glob[g], text[t]))) {
            ++g;
            ++t;
            continue;
        }
        if (g < glob.size() && glob[g] == '/' && text[t] == '/') {
            ++g;
            ++t;
            continue;
        }
        // A single star may not grow over '/': "*.png" against "a/b.png" fails once the star would
        // have to take the slash.
        if (starG == std::string_view::npos || (!starCrosses && text[starT] == '/')) return false;
        g = starG;
        t = ++starT;
    }
    while (g < glob.size() && glob[g] == '*') ++g;
    return g == glob.size();
}

void KelpackExclusions::Add(std::string_view glob)
{
    glob = Trim(glob);
    // Dropping empty globs lets Excludes read front() of every stored glob.
    if (!glob.empty()) globs_.emplace_back(glob);
}

void KelpackExclusions::AddIgnoreFile(const std::string& path)
{
    std::vector<char> bytes;
    // A read cut at the size limit also adds nothing.
    if (KelpackReadBytes(path.c_str(), bytes) != KelpackRead::kWhole) return;
    std::string_view text(bytes.data(), bytes.size());
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // A last line without '\n' is taken whole; Trim removes the '\r' of CRLF line ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.front() != '#') Add(line);
    }
}

bool KelpackExclusions::Excludes(std::string_view relative) const
{
    const size_t slash = relative.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? relative : relative.substr(slash + 1);
    for (const std::string& glob : globs_) {
        std::string_view pattern = glob;
        // The leading '/' only anchors the glob to the folder root; the unstripped glob is still
        // checked for it below.
        if (pattern.front() == '/') pattern.remove_prefix(1);
        if (!pattern.empty() && pattern.back() == '/') {
            // A folder: every file under one of that name (or path).
            pattern.remove_suffix(1);
            // A folder glob without an inner '/' and without an anchor matches any single folder
            // name; any other folder glob must match the path from the root down to that folder.
            const bool anywhere = pattern.find('/') == std::string_view::npos && glob.front() != '/';
            // Only folder prefixes ending before a '/' are tried, so the file name itself never
            // meets a folder glob. Example: "build/" against "src/build/a.png" tries "src", then
            // "build" cut from "src/build", which matches.
            for (size_t end = relative.find('/'); end != std::string_view::npos; end = relative.find('/', end + 1)) {
                const std::string_view folders = relative.substr(0, end);
                const size_t cut = anywhere ? folders.rfind('/') : std::string_view::npos;
                if (KelpackGlobMatch(pattern, cut == std::string_view::npos ? folders : folders.substr(cut + 1)))
                    return true;
            }
            continue;
        }
        // Testing the unstripped glob makes "/readme.txt" a whole-path glob: it matches
        // "readme.txt" but not "doc/readme.txt".
        const bool whole = glob.find('/') != std::string::npos;
        if (KelpackGlobMatch(pattern, whole ? relative : name)) return true;
    }
    return false;
}
