/*
 * Turns the '|'-separated effect text of a SOUND definition into SOUND_EFFECT flags, and builds a
 * sound's full path from the script system's folders. ParseEffect splits the text at each '|',
 * trims each piece and ORs in the flag of every table word the piece matches.
 */
#include "xml/XmlSoundInfo.h"

#include "xml/XmlScriptSystem.h"

#include <string_view>

namespace {

struct EffectWord {
    const char* word;
    DWORD flag;
};

// Words are written in lower case because SameLetters folds only the word being tested. Example:
// "FadeIn | speedX2" gives 0x01 | 0x08 = 0x09.
const EffectWord kEffectWords[] = {
    {"fadein", SOUND_EFFECT_FADEIN},   {"fadeout", SOUND_EFFECT_FADEOUT},
    {"vibration", SOUND_EFFECT_VIBRATION}, {"speedx2", SOUND_EFFECT_SPEEDX2},
    {"speedx3", SOUND_EFFECT_SPEEDX3}, {"speedx4", SOUND_EFFECT_SPEEDX4},
};

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    // An empty or all-space piece gives an empty view, which is shorter than every word and so
    // matches none.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// word and the lower-case entry alike in ASCII letter case.
bool SameLetters(std::string_view word, std::string_view entry)
{
    if (word.size() != entry.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != static_cast<unsigned char>(entry[i])) return false;
    }
    return true;
}

} // namespace

DWORD XmlSoundInfo::ParseEffect(const char* text)
{
    if (!text) return 0;
    DWORD flags = 0;
    std::string_view rest(text);
    while (true) {
        const auto bar = rest.find('|');
        // Once no '|' is left, bar is npos and substr takes the rest, so the last piece is still
        // tried before the loop ends; an empty piece, as in "fadein||", adds nothing.
        const std::string_view word = Trim(rest.substr(0, bar));
        for (const EffectWord& entry : kEffectWords) {
            if (SameLetters(word, entry.word)) flags |= entry.flag;
        }
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return flags;
}

std::string XmlSoundInfo::GetFullPath() const
{
    // Any nonzero specificPath_ picks the specific folder.
    return XmlScriptSystem::Instance()->GetFullPath(specificPath_ != 0, file_);
}
