#pragma once
#include "action/KelGdiHandle.h"
#include "action/KelResourceCache.h"

#include <windows.h>

#include <cstdio>
#include <string>

// A solid GDI brush shared through the brush cache under its colour.
class CKelBrush : public CKelCachedObject {
public:
    HBRUSH Handle() const { return brush_.Get(); }

    // Creates the brush on first use; a failed creation is retried by the next caller.
    HBRUSH Create(COLORREF colour)
    {
        if (!brush_) brush_.Reset(CreateSolidBrush(colour));
        return brush_.Get();
    }

    static std::string Key(COLORREF colour)
    {
        char key[32];
        std::snprintf(key, sizeof key, "brush_%lu", static_cast<unsigned long>(colour));
        return key;
    }

    static CKelResourceCache<CKelBrush>& Cache()
    {
        static CKelResourceCache<CKelBrush> cache;
        return cache;
    }

    static CKelPtr<CKelBrush> Get(COLORREF colour, bool pin)
    {
        CKelPtr<CKelBrush> brush = Cache().Get(Key(colour), pin);
        brush->Create(colour);
        return brush;
    }

private:
    CKelGdiHandle<HBRUSH> brush_;
};
