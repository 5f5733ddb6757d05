#pragma once
#include "action/KelGdiHandle.h"
#include "action/KelResourceCache.h"

#include <windows.h>

#include <charconv>
#include <cstring>
#include <string>

// A GDI font shared through the font cache under its creation parameters.
class CKelFont : public CKelCachedObject {
public:
    HFONT Handle() const { return font_.Get(); }

    // Creates the font on first use; a failed creation is retried by the next caller.
    HFONT Create(int height, int weight, BYTE italic, BYTE underline, BYTE strikeOut, BYTE quality,
                 const char* face)
    {
        if (!font_) {
            font_.Reset(CreateFontA(height, 0, 0, 0, weight, italic, underline, strikeOut, DEFAULT_CHARSET,
                                    0, 0, quality, 0, face ? face : ""));
        }
        return font_.Get();
    }

    // The numbers are written one after another without separators.
    static std::string Key(int height, int weight, BYTE italic, BYTE underline, BYTE strikeOut, BYTE quality,
                           const char* face)
    {
        // Every list cell's text asks for its font: written without printf,
        // which costs more than the rest of the lookup together.
        char key[80] = "font_";
        char* end = key + 5;
        for (const int number : {height, weight, int(italic), int(underline), int(strikeOut), int(quality)}) {
            end = std::to_chars(end, key + sizeof key, number).ptr;
        }
        std::string made;
        const size_t faceLength = face ? std::strlen(face) : 0;
        made.reserve(static_cast<size_t>(end - key) + faceLength);
        made.append(key, end).append(face ? face : "", faceLength);
        return made;
    }

    static CKelResourceCache<CKelFont>& Cache()
    {
        static CKelResourceCache<CKelFont> cache;
        return cache;
    }

    // The shared font for these parameters, created when the cache had none.
    static CKelPtr<CKelFont> Get(int height, int weight, BYTE italic, BYTE underline, BYTE strikeOut,
                                 BYTE quality, const char* face, bool pin)
    {
        CKelPtr<CKelFont> font =
            Cache().Get(Key(height, weight, italic, underline, strikeOut, quality, face), pin);
        font->Create(height, weight, italic, underline, strikeOut, quality, face);
        return font;
    }

private:
    CKelGdiHandle<HFONT> font_;
};
