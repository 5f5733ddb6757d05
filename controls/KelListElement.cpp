/*
 * Measures and draws the list cell elements that paint themselves: text and link text through GDI
 * or GDI+, image-list icons, four-state button and check icons, and pictures. Drawing goes through
 * GetSize, then Align, which places that size in the cell using the element's alignment and
 * margin. Text elements cache their UTF-16 form and their measured extent, and SetText and SetFont
 * reset both caches. Button and check icons store their current look as the image index's offset
 * from a base index.
 */
#include "controls/KelListElement.h"

#include "action/KelGdiHandle.h"
#include "action/KelString.h"
#include "services/KelDraw.h"
#include "wnd/KelDC.h"


namespace {

// "Dotum" in code page 949.
constexpr char kDefaultFace[] = "\xB5\xB8\xBF\xF2";

// Without an image list the size is 0x0, so an image element takes no room.
SIZE IconSize(HIMAGELIST imageList)
{
    int cx = 0;
    int cy = 0;
    if (imageList) ImageList_GetIconSize(imageList, &cx, &cy);
    return SIZE{cx, cy};
}

} // namespace

// A drawn element only records whether the layout pass passed both rectangles; with no child
// window to show, it returns false.
bool LCELEMENT::Place(const RECT* cell, const RECT* clip)
{
    shown_ = cell && clip;
    return false;
}

POINT LCELEMENT::Align(const RECT& cell, SIZE size) const
{
    const CKelTextPlacement placement{POINT{cell.left, cell.top}, align_, margin_};
    return placement.Place(cell, size);
}

RECT LCELEMENT::Bounds(const LCCONTEXT& context, const RECT& cell) const
{
    const SIZE size = GetSize(context);
    const POINT at = Align(cell, size);
    // For example, at (10,4) with size 30x16 this gives {10,4,40,20}.
    return RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
}

LCTEXTELEMENT::LCTEXTELEMENT(int type) : LCELEMENT(type), font_(CKelFont::Get(-12, FW_NORMAL, 0, 0, 0, 0, kDefaultFace, false))
{
}

size_t LCTEXTELEMENT::BoundedLength(std::string_view text, size_t limit)
{
    // Text within the limit is kept whole. Otherwise the loop stops before any character that
    // would cross the limit: with limit 1023, a two-byte character at byte 1022 would end at 1024,
    // so 1022 bytes are kept.
    if (text.size() <= limit) return text.size();
    size_t end = 0;
    while (end < limit) {
        const size_t step = KelCharLength(text, end);
        if (end + step > limit) break;
        end += step;
    }
    return end;
}

void LCTEXTELEMENT::SetText(std::string_view text)
{
    // Assigned in place: a list fills thousands of cells from one element.
    text_.assign(text.substr(0, BoundedLength(text)));
    // Both caches are dropped, so Wide converts again and GetSize measures again; a cx of -1 marks
    // the extent as not yet measured.
    wide_.clear();
    extent_ = SIZE{-1, -1};
}

const std::wstring& LCTEXTELEMENT::Wide() const
{
    // An empty wide_ means the text has not been converted yet; empty text stays empty without a
    // conversion call.
    if (wide_.empty() && !text_.empty()) wide_ = KelWiden(text_);
    return wide_;
}

void LCTEXTELEMENT::SetFont(CKelPtr<CKelFont> font)
{
    // A null font or one without a handle is ignored, which keeps the current font and the cached
    // extent.
    if (!font || !font->Handle()) return;
    font_ = std::move(font);
    extent_ = SIZE{-1, -1};
}

HFONT LCTEXTELEMENT::Font() const
{
    return font_ ? font_->Handle() : nullptr;
}

SIZE LCTEXTELEMENT::GetSize(const LCCONTEXT& context) const
{
    if (extent_.cx >= 0) return extent_;
    SIZE size{};
    // Without a DC the result is 0x0 and nothing is cached, so a later call that has a DC still
    // measures.
    if (context.dc) {
        const CKelSelectObject useFont(context.dc, Font());
        if (UsesGdiPlus()) {
            Gdiplus::Graphics graphics(context.dc);
            // GDI+ measures within a large layout box. A failed measurement yields 0x0, which is
            // cached until the text or font changes.
            const RECT wide{0, 0, 0x7FFF, 0x7FFF};
            size = MeasureString(&graphics, text_, wide).value_or(SIZE{});
        } else {
            const std::wstring& wide = Wide();
            GetTextExtentPoint32W(context.dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        }
        extent_ = size;
    }
    return size;
}

void LCTEXTELEMENT::Draw(const LCCONTEXT& context, const RECT& cell) const
{
    if (text_.empty()) return;
    const RECT bounds = Bounds(context, cell);
    // The list's override colour wins over the element's own colour whenever it is not
    // CLR_INVALID.
    const COLORREF colour = context.colourOverride != CLR_INVALID ? context.colourOverride : textColour_;
    if (UsesGdiPlus()) {
        Gdiplus::Graphics graphics(context.dc);
        DrawString(&graphics, bounds, text_, colour, 0);
        return;
    }
    // DrawFont, rather than Font, lets link elements substitute their underlined font.
    const CKelSelectObject useFont(context.dc, DrawFont());
    ::SetTextColor(context.dc, colour);
    ::SetBkMode(context.dc, bkMode_ == OPAQUE ? OPAQUE : TRANSPARENT);
    ::SetBkColor(context.dc, bkColour_);
    const std::wstring& wide = Wide();
    // Text starts at the aligned top-left, and ETO_CLIPPED with the cell keeps overlong text
    // inside the cell.
    ExtTextOutW(context.dc, bounds.left, bounds.top, ETO_CLIPPED, &cell, wide.c_str(), static_cast<UINT>(wide.size()),
                nullptr);
}

bool LCLINKELEMENT::OnMouseState(int kind)
{
    // Every pointer state asks for a redraw, because any state other than LCMS_NONE underlines the
    // link.
    mouse_ = kind;
    return true;
}

HFONT LCLINKELEMENT::DrawFont() const
{
    const HFONT plain = Font();
    if (!IsUnderlined() || !plain) return plain;
    // The underlined font is built once from the plain font's LOGFONT with lfUnderline set to 1,
    // then reused on later draws.
    if (!underlined_) {
        LOGFONTA font{};
        GetObjectA(plain, sizeof font, &font);
        underlined_ = CKelFont::Get(font.lfHeight, font.lfWeight, font.lfItalic, 1, font.lfStrikeOut, font.lfQuality,
                                    font.lfFaceName, false);
    }
    return underlined_->Handle();
}

SIZE LCIMAGEELEMENT::GetSize(const LCCONTEXT& context) const
{
    return IconSize(context.imageList);
}

void LCIMAGEELEMENT::Draw(const LCCONTEXT& context, const RECT& cell) const
{
    // Nothing is drawn when Place marked the element hidden, when no icon is chosen (-1), or when
    // there is no image list; indexes past the list's count are skipped as well.
    if (!shown_ || imageIndex_ < 0 || !context.imageList) return;
    if (imageIndex_ >= ImageList_GetImageCount(context.imageList)) return;
    const POINT at = Align(cell, GetSize(context));
    ImageList_Draw(context.imageList, imageIndex_, context.dc, at.x, at.y, ILD_TRANSPARENT);
}

void LCBTNIMAGEELEMENT::SetBaseIndex(int base)
{
    // The current look is read against the old base and applied to the new one. For example, base
    // 4 with index 6 (pressed), then SetBaseIndex(8), gives index 10.
    const int look = GetLook();
    base_ = base;
    SetLook(look);
}

void LCBTNIMAGEELEMENT::SetEnabled(bool enabled)
{
    // Enabling always returns the look to normal, dropping any hover or pressed look.
    SetLook(enabled ? kNormal : kDisabled);
}

bool LCBTNIMAGEELEMENT::OnMouseState(int kind)
{
    // A disabled element ignores the pointer and asks for no redraw.
    if (GetLook() == kDisabled) return false;
    SetLook(kind == LCMS_PRESSED ? kPressed : kind == LCMS_HOVER ? kHover : kNormal);
    return true;
}

SIZE LCBTNIMAGEELEMENT::GetSize(const LCCONTEXT& context) const
{
    // The explicit size is used only when both sides are positive.
    if (size_.cx > 0 && size_.cy > 0) return size_;
    return LCIMAGEELEMENT::GetSize(context);
}

void LCCHKIMAGEELEMENT::SetChecked(bool checked)
{
    checked_ = checked;
    // checked_ is stored even while disabled, but the disabled icon is kept.
    if (GetLook() != kDisabled) SetLook(checked_ ? kPressed : kNormal);
}

bool LCCHKIMAGEELEMENT::OnMouseState(int kind)
{
    if (GetLook() == kDisabled) return false;
    // A checked element keeps its pressed icon under the pointer. An unchecked one shows hover
    // only for LCMS_HOVER, so LCMS_PRESSED gives the normal icon.
    if (!checked_) SetLook(kind == LCMS_HOVER ? kHover : kNormal);
    return true;
}

void LCCHKIMAGEELEMENT::OnClicked()
{
    if (GetLook() == kDisabled) return;
    SetChecked(!checked_);
}

SIZE LCPICTUREELEMENT::GetSize(const LCCONTEXT&) const
{
    // A missing picture, or one that does not load, takes no room and is not drawn.
    if (!picture_ || !picture_->EnsureLoaded()) return SIZE{};
    return SIZE{picture_->Width(), picture_->Height()};
}

void LCPICTUREELEMENT::Draw(const LCCONTEXT& context, const RECT& cell) const
{
    if (!picture_ || !picture_->EnsureLoaded()) return;
    const SIZE size = GetSize(context);
    const POINT at = Align(cell, size);
    // Greying takes precedence over the colour key; the picture is drawn at its natural size
    // through a GreyMatrix colour matrix.
    if (grayscale_) {
        Gdiplus::ColorMatrix matrix = GreyMatrix();
        Gdiplus::ImageAttributes attributes;
        attributes.SetColorMatrix(&matrix);
        picture_->DrawStretched(context.dc, Gdiplus::Rect(at.x, at.y, size.cx, size.cy),
                                Gdiplus::Rect(0, 0, size.cx, size.cy), Gdiplus::UnitPixel, &attributes);
        return;
    }
    if (colourKey_) {
        // A bitmap made for this draw: it goes with it.
        const CKelGdiHandle<HBITMAP> bitmap(picture_->GetHBITMAP());
        DrawTransparent(context.dc, bitmap.Get(), at.x, at.y, nullptr, CKelImage::kColourKey);
        return;
    }
    // Otherwise the picture draws itself through AnimateAndDraw.
    picture_->AnimateAndDraw(context.dc, at.x, at.y, 1.0);
}
