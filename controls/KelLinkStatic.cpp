/*
 * Turns a notifying static into a hover link. The first mouse move asks for a leave message and
 * switches in the hand cursor, the hover colour and an underlined font. The leave message puts
 * back the saved colour and font. A left press plays the click sound before the base static
 * handles the press.
 */
#include "controls/KelLinkStatic.h"

#include "controls/KelCursor.h"

#include <utility>

BOOL CKelLinkStatic::CreateLink(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    return CreateStatic(text, style | SS_NOTIFY, rect, parent, id);
}

void CKelLinkStatic::SetupLink(COLORREF text, COLORREF background, int bkMode, const std::string& tooltip,
                               COLORREF hover, std::string sound)
{
    hover_ = hover;
    sound_.Set(std::move(sound));
    Setup(text, background, bkMode, tooltip);
}

HFONT CKelLinkStatic::Underlined(HFONT font)
{
    // The cached copy is reused while the same source font is asked for; a different source font
    // makes a new copy, which replaces the old one in the handle.
    if (underlined_ && underlinedFrom_ == font) return underlined_.Get();
    LOGFONTA face{};
    // If the font can't be read, the font itself is returned and nothing is cached.
    if (!GetObjectA(font ? font : GetStockObject(SYSTEM_FONT), sizeof face, &face)) return font;
    face.lfUnderline = TRUE;
    underlined_.Reset(CreateFontIndirectA(&face));
    underlinedFrom_ = font;
    return underlined_ ? underlined_.Get() : font;
}

void CKelLinkStatic::EnterHover()
{
    hovered_ = true;
    SetCursor(KelHandCursor());
    ::SetCursor(KelHandCursor());
    // Saved on each entry so LeaveHover can restore whatever font and colour the link had just
    // before the hover.
    normalFont_ = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    normal_ = GetTextColor();
    // The colour first: the font's redraw then paints in it.
    SetTextColor(hover_);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(Underlined(normalFont_)), TRUE);
}

void CKelLinkStatic::LeaveHover()
{
    hovered_ = false;
    SetCursor(KelSystemCursor(IDC_ARROW));
    SetTextColor(normal_);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(normalFont_), TRUE);
}

LRESULT CKelLinkStatic::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        if (!hovered_) {
            // TME_LEAVE ends once the leave message is sent, so it is requested again on each new
            // entry, which hovered_ marks.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, GetSafeHwnd(), 0};
            TrackMouseEvent(&track);
            EnterHover();
        }
        break;
    case WM_MOUSELEAVE:
        if (hovered_) LeaveHover();
        break;
    case WM_LBUTTONDOWN:
        // Before the static reports the click, which may close the window.
        sound_.Play();
        break;
    default:
        break;
    }
    return CKelStatic::WindowProc(msg, wparam, lparam);
}
