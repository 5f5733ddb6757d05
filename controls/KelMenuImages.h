#pragma once
#include "action/KelGdiHandle.h"

class CKelImage;

#include <windows.h>

// No mask colour: every pixel of the strip shows.
constexpr COLORREF KEL_MENU_NO_MASK = 0xFFFFFFFF;

// The icons of a menu tree: a strip of equal cells side by side, shared by
// every menu built from that tree (the menu system keeps one per MENU).
class CKelMenuImages {
public:
    // The image as a strip of cells of cx × cy; pixels of maskColour, and
    // transparent ones, are transparent (KEL_MENU_NO_MASK: none are). Empty
    // when the sizes or the image are unusable.
    CKelMenuImages(CKelImage& image, int cx, int cy, COLORREF maskColour);
    CKelMenuImages(const CKelMenuImages&) = delete;
    CKelMenuImages& operator=(const CKelMenuImages&) = delete;

    int Count() const { return count_; }
    bool Has(int index) const { return index >= 0 && index < count_; }
    SIZE CellSize() const { return size_; }

    // Draws the icon with its top-left corner at (x, y); disabled icons are
    // embossed in the highlight and shadow colours. Nothing for an index
    // outside the strip.
    void Draw(HDC dc, int index, int x, int y, bool disabled, COLORREF highlight, COLORREF shadow) const;

private:
    CKelGdiHandle<HBITMAP> strip_;
    COLORREF mask_;
    SIZE size_{};
    int count_ = 0;
};
