#include "action/KelString.h"

#include <windows.h>

void KelLowerInPlace(std::string& text)
{
    bool ascii = true;
    for (char& c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        if (u >= 'A' && u <= 'Z') c = static_cast<char>(u + ('a' - 'A'));
    }
    if (!ascii && !text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
}

std::string KelLower(std::string_view text)
{
    std::string lowered(text);
    KelLowerInPlace(lowered);
    return lowered;
}
