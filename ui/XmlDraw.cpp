/*
 * Paints a container's background and title into a device context. DrawBackground composes the
 * layers in an off-screen bitmap the size of the target rectangle: the buffer image or background
 * colour first, then the background image through DrawBackgroundImage, then the resize grip placed
 * by GripRect. It copies the result to the target in one BitBlt. DrawTitle draws an optional icon
 * and then bold text at the title position, restoring the text colour, background colour and mode
 * it changed.
 */
#include "ui/XmlDraw.h"

#include "action/KelFont.h"
#include "action/KelGdiHandle.h"
#include "services/KelDraw.h"
#include "services/KelImage.h"
#include "ui/XmlContainer.h"
#include "ui/XmlResolve.h"
#include "wnd/KelDC.h"
#include "xml/XmlImageInfo.h"

namespace {

// Registry draw flags of an image.
constexpr DWORD kDrawTransparent = 1;
// Draw-type bit for alpha blending. It combines with kDrawTransparent, so a type of 5 draws
// colour-keyed and blended.
constexpr DWORD kDrawAlpha = 4;

void DrawBackgroundImage(HDC hdc, const RECT& rect, const XmlContainerProperty& property, CKelImage& image)
{
    const XmlImageInfo* info = XmlResolve::ImageInfo(property.GetBgImage());
    // Each call makes a new bitmap.
    const CKelGdiHandle<HBITMAP> owned(image.GetHBITMAP(CKelImage::kColourKey));
    const HBITMAP bitmap = owned.Get();
    if (!bitmap) return;
    // Frame mode fills the whole rectangle, through the info's cells when it has any, otherwise by
    // stretching the full image over it.
    if (property.GetFrame()) {
        if (info && !info->GetCells().empty()) {
            DrawImageFrame(hdc, rect, info->GetCells(), image);
            return;
        }
        HDC sourceDC = CreateCompatibleDC(hdc);
        {
            CKelSelectObject selected(sourceDC, bitmap);
            SetStretchBltMode(hdc, COLORONCOLOR);
            StretchBlt(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, sourceDC, 0, 0,
                       image.Width(), image.Height(), SRCCOPY);
        }
        DeleteDC(sourceDC);
        return;
    }
    // Without frame mode the image is drawn once, at its own size, at the rectangle's top-left.
    // With no image info the flags are 0 and alpha is 255, giving a plain opaque draw.
    const DWORD flags = info ? info->GetDrawType() : 0;
    const BYTE alpha = static_cast<BYTE>(info ? info->GetAlphaValue() : 255);
    // Examples: type 1 draws colour-keyed at full opacity, type 5 draws colour-keyed with the
    // info's alpha, and type 4 draws opaque with that alpha.
    if (flags & kDrawTransparent) {
        DrawTransparent(hdc, bitmap, rect.left, rect.top, nullptr, CKelImage::kColourKey,
                        (flags & kDrawAlpha) ? alpha : 255);
    } else if (flags & kDrawAlpha) {
        DrawOpaque(hdc, bitmap, rect.left, rect.top, nullptr, alpha);
    } else {
        DrawOpaque(hdc, bitmap, rect.left, rect.top, nullptr);
    }
}

} // namespace

RECT XmlDraw::GripRect(HWND hwnd, const XmlContainerProperty& property)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    // GetClientRect gives left and top of 0, so right and bottom are the client width and height
    // that the marks measure from.
    return XmlDescriptorProperty::MarkedRect(property.resizeRect, property.resizeMarks, {client.right, client.bottom});
}

void XmlDraw::DrawBackground(HDC hdc, HWND hwnd, const RECT& rect, const XmlContainerProperty& property,
                             CKelImage* buffer, CKelImage* background, CKelImage* grip) const
{
    // Nothing is drawn when there is neither a background colour nor a background image object.
    if (!property.HasBgColor() && !background) return;
    const int cx = rect.right - rect.left;
    const int cy = rect.bottom - rect.top;
    CKelBitmapDC offscreen(hdc, cx, cy);
    if (!offscreen.Get()) return;
    const RECT local{0, 0, cx, cy};

    // A buffer image that loads takes the place of the colour fill.
    if (buffer && buffer->EnsureLoaded()) {
        buffer->DrawAt(offscreen.Get(), 0, 0);
    } else if (property.HasBgColor()) {
        CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(property.GetBgColor()));
        FillRect(offscreen.Get(), &local, brush.Get());
    }
    if (background && background->EnsureLoaded()) DrawBackgroundImage(offscreen.Get(), local, property, *background);
    if (property.resizeMode && grip && grip->EnsureLoaded()) {
        // The grip rectangle is in client coordinates, while the off-screen origin is the
        // rectangle's top-left, so the two agree when rect starts at the client origin.
        const RECT gripRect = GripRect(hwnd, property);
        const CKelGdiHandle<HBITMAP> bitmap(grip->GetHBITMAP(CKelImage::kColourKey));
        DrawTransparent(offscreen.Get(), bitmap.Get(), gripRect.left, gripRect.top, nullptr, CKelImage::kColourKey);
    }
    // All layers reach the target in a single copy, so they are never seen half-drawn.
    BitBlt(hdc, rect.left, rect.top, cx, cy, offscreen.Get(), 0, 0, SRCCOPY);
}

void XmlDraw::DrawTitle(HDC hdc, HWND, const std::string& text, const XmlContainerProperty& property,
                        CKelImage* icon) const
{
    int x = property.titlePos.x;
    const int y = property.titlePos.y;
    // Example: titlePos (8, 4) and a 16-pixel-wide icon put the icon at (8, 5) and the text at x
    // 26.
    if (icon && icon->EnsureLoaded()) {
        const CKelGdiHandle<HBITMAP> bitmap(icon->GetHBITMAP(CKelImage::kColourKey));
        DrawTransparent(hdc, bitmap.Get(), x, y + 1, nullptr, CKelImage::kColourKey);
        x += icon->Width() + 2;
    }
    if (text.empty()) return;
    const LOGFONTA lf = property.GetFont();
    // The title uses the definition's font with its weight forced to bold.
    const CKelPtr<CKelFont> bold =
        CKelFont::Get(lf.lfHeight, FW_BOLD, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfQuality, lf.lfFaceName,
                      false);
    CKelSelectObject font(hdc, bold->Handle());
    const COLORREF oldText = SetTextColor(hdc, property.GetColor(UI_COLOR_TEXT));
    const COLORREF oldBack = SetBkColor(hdc, property.GetColor(UI_COLOR_WINDOW));
    const int oldMode = SetBkMode(hdc, static_cast<int>(property.GetBkMode()));
    TextOutA(hdc, x, y, text.c_str(), static_cast<int>(text.size()));
    // Restores the settings in reverse order of setting them.
    SetBkMode(hdc, oldMode);
    SetBkColor(hdc, oldBack);
    SetTextColor(hdc, oldText);
}
