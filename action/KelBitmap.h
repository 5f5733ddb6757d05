#pragma once
#include "action/KelGdiHandle.h"
#include "action/KelResourceCache.h"

#include <windows.h>

#include <string>

// A GDI bitmap drawn from a GDI+ image, shared through the bitmap cache under
// the key of that image.
class CKelBitmap : public CKelCachedObject {
public:
    HBITMAP Handle() const { return bitmap_.Get(); }

    // Takes ownership of a bitmap the caller drew, unless one is already held
    // (the caller's bitmap is then deleted).
    HBITMAP Attach(HBITMAP bitmap)
    {
        if (!bitmap_) {
            bitmap_.Reset(bitmap);
        } else if (bitmap && bitmap != bitmap_.Get()) {
            DeleteObject(bitmap);
        }
        return bitmap_.Get();
    }

    static std::string Key(const std::string& imageKey) { return "gdiplus_bitmap_" + imageKey; }

    static CKelResourceCache<CKelBitmap>& Cache()
    {
        static CKelResourceCache<CKelBitmap> cache;
        return cache;
    }

private:
    CKelGdiHandle<HBITMAP> bitmap_;
};
