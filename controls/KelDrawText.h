#pragma once
#include "action/KelPtr.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <optional>
#include <string_view>

// Alignment flags of image-font text (TDA_), numbers (NDA_) and list cells
// (LCA_): the three families share these values.
enum KelTextAlign : DWORD {
    TDA_LEFT = 0x1,
    TDA_TOP = 0x2,
    TDA_RIGHT = 0x4,
    TDA_BOTTOM = 0x8,
    TDA_VCENTER = 0x10,
    TDA_HCENTER = 0x20,
    TDA_LEFTMARGIN = 0x40,
    TDA_TOPMARGIN = 0x80,
    TDA_RIGHTMARGIN = 0x100,
    TDA_BOTTOMMARGIN = 0x200,
};

// Where a control puts a run of text of some size in its client area: the
// position, moved by each alignment flag that is set, in the order of the
// flag values (a later flag overrides an earlier one on the same axis).
struct CKelTextPlacement {
    POINT position{};
    DWORD flags = 0;
    SIZE margin{};

    POINT Place(const RECT& client, SIZE size) const;
};

// Text drawn with GDI+ in a font made from a GDI font. A control draws
// through it only when it is on and has a font; otherwise it draws with GDI.
// Copies share the font.
class CKelDrawText {
public:
    // The GDI+ copy of font as dc sees it; none when font is null or GDI+
    // cannot use it.
    void SetGdiPlusFont(HDC dc, HFONT font);
    void EnableGdiPlus(bool on) { enabled_ = on; }
    bool UsesGdiPlus() const { return enabled_ && font_; }

    // Draws code-page text inside rect (DT_CENTER, DT_RIGHT, DT_VCENTER
    // honoured); false, drawing nothing, without graphics or font.
    bool DrawString(Gdiplus::Graphics* graphics, const RECT& rect, std::string_view text, COLORREF colour,
                    UINT flags) const;
    // Code-page text at (x, y) in a box of size (as GDI measures it) in the
    // DC's font: through GDI+ when on and it draws, else with GDI.
    void DrawAt(HDC dc, int x, int y, SIZE size, std::string_view text, COLORREF colour) const;
    // The size text takes inside rect's box; nothing without graphics or font.
    std::optional<SIZE> MeasureString(Gdiplus::Graphics* graphics, std::string_view text, const RECT& rect) const;

private:
    bool enabled_ = false;
    CKelPtr<Gdiplus::Font> font_;
};
