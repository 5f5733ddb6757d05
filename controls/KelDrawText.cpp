/*
 * Places and draws code-page text. Place turns a client rectangle and a text size into a top-left
 * point. CKelDrawText draws and measures through GDI+ in a font built from a GDI font. DrawAt
 * falls back to GDI TextOutA when GDI+ is off, has no font or fails.
 */
#include "controls/KelDrawText.h"

#include "action/KelString.h"

#include <string>

namespace {

Gdiplus::RectF Layout(const RECT& rect)
{
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(rect.left), static_cast<Gdiplus::REAL>(rect.top),
                          static_cast<Gdiplus::REAL>(rect.right - rect.left),
                          static_cast<Gdiplus::REAL>(rect.bottom - rect.top));
}

} // namespace

POINT CKelTextPlacement::Place(const RECT& client, SIZE size) const
{
    POINT at = position;
    const LONG w = size.cx;
    const LONG h = size.cy;
    if (flags & TDA_LEFT) at.x = client.left;
    if (flags & TDA_TOP) at.y = client.top;
    if (flags & TDA_RIGHT) at.x = client.right - w;
    if (flags & TDA_BOTTOM) at.y = client.bottom - h;
    // Example: client top 10, bottom 110 and h 20 give 10 + (110 - 20 - 10) / 2 = 50, leaving 40
    // pixels above and 40 below; an odd remainder puts the extra pixel below.
    if (flags & TDA_VCENTER) at.y = client.top + (client.bottom - h - client.top) / 2;
    if (flags & TDA_HCENTER) at.x = client.left + (client.right - w - client.left) / 2;
    // The margin flags come after the edge and centre flags, so with TDA_LEFT and TDA_LEFTMARGIN
    // both set, the margin wins.
    if (flags & TDA_LEFTMARGIN) at.x = client.left + margin.cx;
    if (flags & TDA_TOPMARGIN) at.y = client.top + margin.cy;
    if (flags & TDA_RIGHTMARGIN) at.x = client.right - margin.cx - w;
    if (flags & TDA_BOTTOMMARGIN) at.y = client.bottom - margin.cy - h;
    return at;
}

void CKelDrawText::SetGdiPlusFont(HDC dc, HFONT font)
{
    // Cleared first, so a null dc or font, or a font GDI+ rejects, leaves no font, and UsesGdiPlus
    // then reports false.
    font_.Reset();
    if (!dc || !font) return;
    CKelPtr<Gdiplus::Font> made(new Gdiplus::Font(dc, font));
    if (made->GetLastStatus() == Gdiplus::Ok) font_ = made;
}

bool CKelDrawText::DrawString(Gdiplus::Graphics* graphics, const RECT& rect, std::string_view text, COLORREF colour,
                              UINT flags) const
{
    if (!graphics || !font_) return false;
    graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const std::wstring wide = KelWiden(text);
    // Alpha is forced to 255, since a COLORREF carries none.
    const Gdiplus::SolidBrush brush(
        Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    Gdiplus::StringFormat format;
    format.SetAlignment((flags & DT_CENTER)  ? Gdiplus::StringAlignmentCenter
                        : (flags & DT_RIGHT) ? Gdiplus::StringAlignmentFar
                                             : Gdiplus::StringAlignmentNear);
    if (flags & DT_VCENTER) format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    return graphics->DrawString(wide.c_str(), static_cast<INT>(wide.size()), font_.Get(), Layout(rect), &format,
                                &brush) == Gdiplus::Ok;
}

void CKelDrawText::DrawAt(HDC dc, int x, int y, SIZE size, std::string_view text, COLORREF colour) const
{
    if (UsesGdiPlus()) {
        Gdiplus::Graphics graphics(dc);
        const RECT box{x, y, x + size.cx, y + size.cy};
        // Flags 0 give near alignment on the top line. If GDI+ reports a failure, this falls
        // through and the text is drawn again with GDI.
        if (DrawString(&graphics, box, text, colour, 0)) return;
    }
    ::SetTextColor(dc, colour);
    // Drops a trailing partial multibyte character before GDI draws the text.
    const std::string_view drawn = KelWholeCharacters(text);
    TextOutA(dc, x, y, drawn.data(), static_cast<int>(drawn.size()));
}

std::optional<SIZE> CKelDrawText::MeasureString(Gdiplus::Graphics* graphics, std::string_view text,
                                                const RECT& rect) const
{
    if (!graphics || !font_) return std::nullopt;
    graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const std::wstring wide = KelWiden(text);
    Gdiplus::RectF box;
    if (graphics->MeasureString(wide.c_str(), static_cast<INT>(wide.size()), font_.Get(), Layout(rect), &box) !=
        Gdiplus::Ok) {
        return std::nullopt;
    }
    // The float size is truncated toward zero, so 12.9 by 15.6 becomes 12 by 15.
    return SIZE{static_cast<LONG>(box.Width), static_cast<LONG>(box.Height)};
}
