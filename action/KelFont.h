#pragma once
#include "action/KelGdiHandle.h"
#include "action/KelResourceCache.h"

#include <windows.h>

#include <cstdio>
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
        char key[64];
        std::snprintf(key, sizeof key, "font_%d%d%d%d%d%d", height, weight, italic, underline, strikeOut, quality);
        return std::string(key) + (face ? face : "");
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
