/*
 * Hosts a CKelFormatDraw in a window. WindowProc sends painting through an off-screen buffer into
 * Paint, which sizes the engine to the client area, fills a background and draws the content and
 * the frame. Mouse moves hit-test the engine's links only once a layout exists, then change the
 * hover item and repaint just the affected link areas. Clicks send the parent WM_NOTIFY with
 * NM_CLICK carrying the item table. A new size or an arrived image drops the layout, so the next
 * paint lays out again.
 */
#include "controls/KelFormatDrawCtrl.h"

#include "action/KelGdiHandle.h"
#include "controls/KelMemDC.h"
#include "wnd/KelDC.h"

#include <windowsx.h>

#include <memory>
#include <utility>
#include <vector>

BOOL CKelFormatDrawCtrl::CreateView(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id)
{
    return skin_.CreateFramed(*this, kClassName, "FormatView", style, exStyle, rect, parent, id);
}

void CKelFormatDrawCtrl::Setup(const CKelVariant& content, std::string sound, const CKelColorSet& colors)
{
    // Sound and colours are set first because SetContent redraws right away.
    skin_.ClickSound().Set(std::move(sound));
    skin_.SetColors(colors);
    SetContent(content);
}

void CKelFormatDrawCtrl::SetContent(const CKelVariant& content)
{
    // hovered_ points into the old content, so it is cleared before that content is replaced.
    hovered_ = nullptr;
    engine_.SetContent(GetSafeHwnd(), content);
    // No links are recorded until the next paint lays out, so the cursor goes back to not
    // clickable.
    skin_.SetClickable(GetSafeHwnd(), false);
    Redraw(TRUE);
}

void CKelFormatDrawCtrl::SetBgImage(const char* name)
{
    // A null or empty name clears the background image.
    SetBgImage(name && *name ? LoadImage(name, GetSafeHwnd(), WM_IMAGE_READY) : CKelPtr<CKelImage>());
}

void CKelFormatDrawCtrl::SetBgImage(HBITMAP bitmap)
{
    SetBgImage(LoadImageFromBitmap(bitmap, TRUE));
}

void CKelFormatDrawCtrl::SetBgImage(CKelPtr<CKelImage> image)
{
    bgImage_ = std::move(image);
    Redraw(TRUE);
}

void CKelFormatDrawCtrl::Redraw(BOOL erase)
{
    linkLooks_.Forget();
    if (GetSafeHwnd()) InvalidateRect(GetSafeHwnd(), nullptr, erase);
}

void CKelFormatDrawCtrl::Paint(HDC dc, const RECT& clip, CKelVariant* hovered)
{
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    // Set on every paint; an unchanged size keeps the layout, because SetRect ignores an equal
    // rect.
    engine_.SetRect(client);
    // The image is drawn at the client origin; without one, or if it cannot be drawn, only the
    // clip is filled with the window colour.
    if (!bgImage_ || !bgImage_->DrawAt(dc, 0, 0)) {
        const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(skin_.Color(UI_COLOR_WINDOW)));
        FillRect(dc, &clip, brush.Get());
    }
    engine_.Draw(dc, hovered, &clip);
    skin_.DrawFrame(dc, client);
}

void CKelFormatDrawCtrl::ShowLinks(HDC dc, const RECT& client, CKelVariant* item)
{
    if (!item) return;
    // The item's link boxes are clipped to the client area; if none are left, nothing is shown.
    std::vector<RECT> areas;
    for (const LINKFMTINFO& link : engine_.Links()) {
        RECT area{};
        if (link.item == item && IntersectRect(&area, &link.rect, &client)) areas.push_back(area);
    }
    if (areas.empty()) return;
    const auto paint = [this, item](HDC memory, const RECT& area, bool lit) {
        // lit paints the area with the item as hovered, otherwise with nothing hovered.
        Paint(memory, area, lit ? item : nullptr);
    };
    // If linkLooks_ cannot show the areas, or there is no DC, they are invalidated without erasing
    // instead.
    if (dc && linkLooks_.Show(dc, item, areas, item == hovered_, paint)) return;
    for (const RECT& area : areas) InvalidateRect(GetSafeHwnd(), &area, FALSE);
}

void CKelFormatDrawCtrl::SetHovered(CKelVariant* item)
{
    if (item == hovered_) return;
    CKelVariant* const before = hovered_;
    hovered_ = item;
    const HWND hwnd = GetSafeHwnd();
    // hovered_ is updated even while hidden, so the next paint uses it.
    if (!hwnd || !IsWindowVisible(hwnd)) return;
    // Only the pieces of the links that change look, copied at once through
    // one DC: an invalidation would cost a paint cycle of several more round
    // trips to the server. Copying changes nothing of the DC.
    RECT client{};
    GetClientRect(hwnd, &client);
    const CKelClientDC dc(hwnd, true);
    // The old item is repainted first so it loses its hover look, then the new one gains it.
    ShowLinks(dc.Get(), client, before);
    ShowLinks(dc.Get(), client, hovered_);
}

void CKelFormatDrawCtrl::OnMouseMove(POINT point)
{
    const HWND hwnd = GetSafeHwnd();
    // If guard_ does not follow the point, the hover is cleared.
    if (!guard_.Follow(hwnd, point)) {
        SetHovered(nullptr);
        return;
    }
    // Before a layout there are no links to test, so nothing is hovered.
    CKelVariant* const link = engine_.LinksRecorded() ? engine_.HitTest(point) : nullptr;
    // The cursor is switched only when clickability actually changes.
    if (skin_.IsClickable() != (link != nullptr)) skin_.SetClickable(hwnd, link != nullptr, true);
    SetHovered(link);
}

void CKelFormatDrawCtrl::OnLeftButtonDown(POINT point)
{
    if (!engine_.LinksRecorded()) return;
    if (CKelVariant* const link = engine_.HitTest(point)) OnLinkClicked(point, *link);
}

void CKelFormatDrawCtrl::OnLinkClicked(POINT, CKelVariant& item)
{
    skin_.ClickSound().Play();
    const HWND hwnd = GetSafeHwnd();
    // The parent may replace the content (or destroy the view) while it is
    // told: the item stays alive until the call returns, and nothing of the
    // view is touched after it.
    const std::shared_ptr<CKelVariant> keep = engine_.Content();
    _st_FORMATDRAWNOTIFY notify{};
    notify.hdr.hwndFrom = hwnd;
    // idFrom is the control's own ID, also sent as wparam.
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    notify.hdr.code = static_cast<UINT>(NM_CLICK);
    notify.item = &item;
    ::SendMessageA(::GetParent(hwnd), WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

LRESULT CKelFormatDrawCtrl::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // Messages the skin handles end here with 1.
    if (skin_.OnMessage(GetSafeHwnd(), msg)) return 1;
    const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    switch (msg) {
    case WM_ERASEBKGND:
        // WM_PAINT paints everything off-screen.
        return 1;
    case WM_PAINT: {
        const CKelPaintDC paint(GetSafeHwnd());
        const HDC dc = paint.Get();
        const RECT& area = paint.PaintRect();
        const auto draw = [this, &area](HDC memory) { Paint(memory, area, hovered_); };
        // If the buffer cannot paint, the same drawing goes straight to the window DC.
        if (dc && !buffer_.PaintArea(dc, area, draw)) draw(dc);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(GetSafeHwnd(), &client);
        // wparam is the DC to print into; the memory DC covers the whole client area.
        const CKelMemDC memory(reinterpret_cast<HDC>(wparam), &client);
        Paint(memory.Get(), client, hovered_);
        return 0;
    }
    case WM_SIZE: {
        const LRESULT result = CKelWnd::WindowProc(msg, wparam, lparam);
        // A new width moves everything: the whole view paints again.
        engine_.SetRect({0, 0, LOWORD(lparam), HIWORD(lparam)});
        Redraw(FALSE);
        return result;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        break;
    case WM_CAPTURECHANGED:
        guard_.OnCaptureChanged(GetSafeHwnd(), reinterpret_cast<HWND>(lparam));
        // Losing the capture clears the hover.
        if (!guard_.Holds()) SetHovered(nullptr);
        break;
    case WM_LBUTTONDOWN: {
        // The capture brings presses on a window shown over the view since
        // the last move: those are not the view's.
        if (!guard_.Accepts(GetSafeHwnd(), point)) return 0;
        const LRESULT result = CKelWnd::WindowProc(msg, wparam, lparam);
        OnLeftButtonDown(point);
        return result;
    }
    case WM_IMAGE_READY:
        // An image that arrived changes sizes: lay out again.
        engine_.ResetLinks();
        Redraw(TRUE);
        return 0;
    default:
        break;
    }
    return CKelWnd::WindowProc(msg, wparam, lparam);
}
