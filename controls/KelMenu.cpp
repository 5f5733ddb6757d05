/*
 * Builds menus whose items are all owner-drawn. Append keeps one CKelMenuData record per item and
 * hands its pointer to AppendMenu with MF_OWNERDRAW, and MeasureItem and DrawItem read that
 * pointer back as the item data. Both read the process-wide CKelMenuSettings for the look, the
 * colours and the image size, and they use the same padding, font and column arithmetic, so each
 * item is drawn within the size it asked for. Records and sub-menu objects sit in vectors of
 * unique_ptr, so the pointers handed to Windows do not move when the vectors grow. The menu font
 * and a measuring DC are each made once per process.
 */
#include "controls/KelMenu.h"

#include "action/KelGdiHandle.h"
#include "action/KelString.h"
#include "wnd/KelDC.h"

#include <algorithm>
#include <string_view>

namespace {

// What an item may carry from its definition; popups come only through
// AppendSubMenu, and bitmaps or strings would not be owner-drawn.
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_SEPARATOR | MF_MENUBREAK |
                            MF_MENUBARBREAK | KEL_MF_RADIOCHECK | KEL_MF_DEFAULTITEM;
// These bits are never passed to Windows: Append strips them from the flags and applies them
// afterwards with CheckMenuRadioItem and SetMenuDefaultItem.
constexpr UINT kOwnFlags = KEL_MF_RADIOCHECK | KEL_MF_DEFAULTITEM;
// Room between a caption and its accelerator.
constexpr int kAcceleratorGap = 12;

// The extra pixels around an image: 7 in the XP look and 4 in the classic look. MeasureItem and
// DrawItem both use it, so the image column has the same width when measuring and when drawing.
int Padding(int look)
{
    return look == MENU_LOOK_XP ? 7 : 4;
}

// The system's menu font, plain or bold (the default item), made once.
HFONT MenuFont(bool bold)
{
    // The static locals are initialised once, on the first call. Both handles then live until the
    // process exits.
    static const auto make = [](bool heavy) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        LOGFONTW font = metrics.lfMenuFont;
        if (heavy) font.lfWeight = FW_BOLD;
        return CKelGdiHandle<HFONT>(CreateFontIndirectW(&font));
    };
    static const CKelGdiHandle<HFONT> plain = make(false);
    static const CKelGdiHandle<HFONT> heavy = make(true);
    return bold ? heavy.Get() : plain.Get();
}

// A memory DC like the screen's, for measuring text: made once, as measuring
// runs for every item each time a menu opens.
HDC MeasureDC()
{
    // The destructor deletes the DC at process exit. If CreateCompatibleDC fails, callers get a
    // null DC.
    static const struct Holder {
        HDC dc = CreateCompatibleDC(nullptr);
        ~Holder()
        {
            if (dc) DeleteDC(dc);
        }
    } holder;
    return holder.dc;
}

// A null text becomes an empty string, so a null caption gives an item with no text.
std::wstring Widen(const char* text)
{
    return text ? KelWiden(text) : std::wstring();
}

// The caption (before the first tab) and the accelerator (after the last).
struct SplitText {
    std::wstring_view caption;
    std::wstring_view accelerator;
};

// With several tabs, anything between the first and the last tab belongs to neither part and is
// never measured or drawn: "A\tB\tC" gives "A" and "C". The views point into text, so text must
// outlive the result.
SplitText Split(const std::wstring& text)
{
    const size_t first = text.find(L'\t');
    if (first == std::wstring::npos) return {text, {}};
    const size_t last = text.rfind(L'\t');
    return {std::wstring_view(text).substr(0, first), std::wstring_view(text).substr(last + 1)};
}

// Empty text skips the GDI call and gives 0.
int TextWidth(HDC dc, std::wstring_view text)
{
    SIZE size{};
    if (!text.empty()) GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// ExtTextOutW with ETO_OPAQUE and no characters paints rect in the background colour without
// making a brush. The previous colour is then put back.
void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const COLORREF old = SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, old);
}

// A brush is made and freed on each call. FrameRect draws a one-pixel border just inside rect.
void Frame(HDC dc, const RECT& rect, COLORREF colour)
{
    CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(colour));
    FrameRect(dc, &rect, brush.Get());
}

// The line is one pixel high and runs from x0 up to x1, not including x1. Nothing is drawn when x1
// <= x0.
void Line(HDC dc, int x0, int x1, int y, COLORREF colour)
{
    if (x1 > x0) Fill(dc, RECT{x0, y, x1, y + 1}, colour);
}

// A check mark (a tick three pixels thick) or a radio mark (a dot), centred in
// cell.
void DrawMark(HDC dc, const RECT& cell, bool radio, COLORREF colour)
{
    const int cx = (cell.left + cell.right) / 2;
    const int cy = (cell.top + cell.bottom) / 2;
    if (radio) {
        CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(colour));
        CKelGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
        CKelSelectObject selectBrush(dc, brush.Get());
        CKelSelectObject selectPen(dc, pen.Get());
        Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
        return;
    }
    // The tick goes down one pixel per step for steps 0 to 2 (y = cy-1, cy, cy+1), then up one per
    // step for steps 3 to 6 (cy down to cy-3), across x from cx-3 to cx+3. Each pixel is repeated
    // at dy-1 = -1, 0 and +1, which gives the three-pixel thickness.
    for (int dy = 0; dy < 3; ++dy) {
        for (int step = 0; step <= 6; ++step) {
            const int x = cx - 3 + step;
            const int y = step <= 2 ? cy - 1 + step : cy + 1 - (step - 2);
            SetPixelV(dc, x, y + dy - 1, colour);
        }
    }
}

// The text colour is not restored here: DrawItem's SaveDC and RestoreDC undo it.
void DrawTextPart(HDC dc, std::wstring_view text, RECT rect, UINT format, COLORREF colour)
{
    if (text.empty()) return;
    SetTextColor(dc, colour);
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, format);
}

// Caption left-aligned, accelerator right-aligned, both centred vertically.
void DrawItemText(HDC dc, const std::wstring& text, const RECT& rect, COLORREF colour)
{
    const SplitText parts = Split(text);
    DrawTextPart(dc, parts.caption, rect, DT_SINGLELINE | DT_VCENTER, colour);
    DrawTextPart(dc, parts.accelerator, rect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, colour);
}

// What one draw call needs to know about the item.
struct ItemState {
    bool selected;
    bool disabled;
    bool checked;
    bool radio;
    bool separator;
    bool image;
};

} // namespace

// This is a function-local static: one settings object per process, made on the first call.
CKelMenuSettings& CKelMenuSettings::Get()
{
    static CKelMenuSettings settings;
    return settings;
}

CKelMenu::~CKelMenu()
{
    // The whole tree goes at once; the sub-menu objects let go of their
    // handles on the way and are freed with their records afterwards.
    DestroyMenu();
}

const CKelMenuData* CKelMenu::GetRecord(int i) const
{
    // An index out of range gives null instead of touching items_.
    return i >= 0 && i < GetRecordCount() ? items_[static_cast<size_t>(i)].get() : nullptr;
}

BOOL CKelMenu::AppendItem(const char* text, UINT flags, UINT id, int imageIndex)
{
    if (id > 0xFFFF) return FALSE;
    return Append(Widen(text), flags & kItemFlags, id, imageIndex);
}

BOOL CKelMenu::AppendSubMenu(std::unique_ptr<CKelMenu> sub, const char* text, UINT flags, int imageIndex)
{
    if (!sub) return FALSE;
    // The handle is read before the move, which leaves sub empty. The sub-menu is kept even
    // without a handle, so ownership passes either way.
    const HMENU handle = sub->GetSafeHmenu();
    subMenus_.push_back(std::move(sub));
    if (!handle) return FALSE;
    // A popup cannot be a separator, a radio item or the default item here. The sub-menu's handle
    // goes in as the id, as AppendMenu expects with MF_POPUP.
    const UINT popupFlags = (flags & kItemFlags & ~(MF_SEPARATOR | kOwnFlags)) | MF_POPUP;
    return Append(Widen(text), popupFlags, reinterpret_cast<UINT_PTR>(handle), imageIndex);
}

BOOL CKelMenu::Append(std::wstring text, UINT flags, UINT_PTR id, int imageIndex)
{
    const HMENU menu = GetSafeHmenu();
    if (!menu) return FALSE;
    const UINT own = flags & kOwnFlags;
    UINT system = (flags & ~kOwnFlags) | MF_OWNERDRAW;
    // An id of 0 drops every other flag for Windows. Own bits still go into the record, but the
    // early return below never applies them.
    if (id == 0) system = MF_SEPARATOR | MF_OWNERDRAW;

    auto record = std::make_unique<CKelMenuData>();
    record->text = std::move(text);
    // The current item count is the index the new item will take at the end of the menu. DrawItem
    // looks the item up by this position.
    record->position = GetMenuItemCount(menu);
    // Without images, or with an index outside the strip, the record gets -1 and no image is
    // drawn.
    record->imageIndex = images_ && images_->Has(imageIndex) ? imageIndex : -1;
    record->flags = system | own;
    record->id = static_cast<UINT>(id);
    // The record is pushed only after Windows accepts it. On failure it is freed when the function
    // returns, and GetRecordCount counts only items that were appended.
    if (!AppendMenu(system, id, reinterpret_cast<LPCSTR>(record.get()))) return FALSE;
    const UINT position = static_cast<UINT>(record->position);
    items_.push_back(std::move(record));
    if (system & MF_SEPARATOR) return TRUE;
    // A range of one item: the item gets MFT_RADIOCHECK and is checked, without unchecking any
    // other item.
    if (own & KEL_MF_RADIOCHECK) CheckMenuRadioItem(menu, position, position, position, MF_BYPOSITION);
    // TRUE means by position. A menu has one default item, so a later default item replaces an
    // earlier one.
    if (own & KEL_MF_DEFAULTITEM) SetMenuDefaultItem(menu, position, TRUE);
    return TRUE;
}

COLORREF CKelMenu::Lighten(COLORREF c, double f)
{
    // A NaN f fails the comparison too and returns c unchanged. Each channel v becomes v +
    // f*(255-v), truncated: v=100 with f=0.4 gives 162.
    if (!(f > 0 && f <= 1)) return c;
    const auto toward = [f](BYTE v) { return static_cast<BYTE>(v + f * (255 - v)); };
    return RGB(toward(GetRValue(c)), toward(GetGValue(c)), toward(GetBValue(c)));
}

COLORREF CKelMenu::Darken(COLORREF c, double f)
{
    // Each channel v becomes v - f*v, truncated: v=200 with f=0.02 gives 196.
    if (!(f > 0 && f <= 1)) return c;
    const auto toward = [f](BYTE v) { return static_cast<BYTE>(v - f * v); };
    return RGB(toward(GetRValue(c)), toward(GetGValue(c)), toward(GetBValue(c)));
}

void CKelMenu::MeasureItem(MEASUREITEMSTRUCT* measure)
{
    const auto* record = measure ? reinterpret_cast<const CKelMenuData*>(measure->itemData) : nullptr;
    if (!record) return;
    const CKelMenuSettings& settings = CKelMenuSettings::Get();
    const int pad = Padding(settings.look);
    const SIZE image = settings.imageSize;
    const int menuHeight = GetSystemMetrics(SM_CYMENU);
    if (record->flags & MF_SEPARATOR) {
        measure->itemWidth = 0;
        // In the classic look with a 15-pixel image, pad 4 and an SM_CYMENU of 20, the height is
        // max((4+15)/2, 10) = 10.
        measure->itemHeight = settings.look == MENU_LOOK_XP ? 3 : std::max(static_cast<int>(pad + image.cy) / 2, menuHeight / 2);
        return;
    }
    const HDC dc = MeasureDC();
    // Items appended as default are measured bold, matching the bold font DrawItem picks for items
    // Windows reports with ODS_DEFAULT.
    const bool bold = (record->flags & KEL_MF_DEFAULTITEM) != 0;
    CKelSelectObject font(dc, MenuFont(bold));
    const SplitText parts = Split(record->text);
    int text = TextWidth(dc, parts.caption);
    if (!parts.accelerator.empty()) text += kAcceleratorGap + TextWidth(dc, parts.accelerator);
    // With 60 pixels of text and a 16-pixel image, the XP width is 60+16+7+8 = 91. This matches
    // the text rectangle DrawItem uses (column plus 4 on the left, 4 on the right). The classic
    // width is 60+32-1 = 91.
    const int width = settings.look == MENU_LOOK_XP ? text + image.cx + pad + 8 : text + 2 * image.cx - 1;
    // A negative width is clamped to 0 before the unsigned cast, so it cannot wrap around.
    measure->itemWidth = static_cast<UINT>(std::max(width, 0));
    measure->itemHeight = static_cast<UINT>(std::max(menuHeight, static_cast<int>(image.cy + pad)));
}

void CKelMenu::DrawItem(DRAWITEMSTRUCT* draw)
{
    const auto* record = draw ? reinterpret_cast<const CKelMenuData*>(draw->itemData) : nullptr;
    if (!record || !draw->hDC) return;
    const CKelMenuSettings& settings = CKelMenuSettings::Get();
    const XmlMenuColors& c = settings.colours;
    const HDC dc = draw->hDC;
    const RECT& rect = draw->rcItem;

    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    // The radio type is read from the menu, where CheckMenuRadioItem put it. If the call fails,
    // fType stays 0 and a tick is drawn.
    GetMenuItemInfoW(reinterpret_cast<HMENU>(draw->hwndItem), static_cast<UINT>(record->position), TRUE, &info);
    const ItemState state{
        (draw->itemState & ODS_SELECTED) != 0,
        (draw->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0,
        (draw->itemState & ODS_CHECKED) != 0,
        (info.fType & MFT_RADIOCHECK) != 0,
        (record->flags & MF_SEPARATOR) != 0,
        images_ && images_->Has(record->imageIndex),
    };
    // On a palette device the classic look is drawn instead of the XP look.
    const bool xp = settings.look == MENU_LOOK_XP && !(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
    const int pad = Padding(settings.look);
    const SIZE image = settings.imageSize;
    // The image column is the image width plus pad. cell is that column inset by one pixel and
    // holds the check background and mark. With a 16-pixel image and pad 7, the column is 23 wide
    // and imageX is rect.left+3.
    const int column = image.cx + pad;
    const RECT cell{rect.left + 1, rect.top + 1, rect.left + column - 1, rect.bottom - 1};
    const int imageX = rect.left + (column - image.cx) / 2;
    const int imageY = (rect.top + rect.bottom - image.cy) / 2;
    // Within what MeasureItem asks for: the text fits an item exactly as wide
    // as measured, whatever the system adds.
    RECT textRect{rect.left + column + (xp ? 4 : 2), rect.top, rect.right - 4, rect.bottom};

    // RestoreDC gives back the font, background mode and text colour changed below, so the DC
    // Windows passed in is returned as it came.
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, MenuFont((draw->itemState & ODS_DEFAULT) != 0));
    const auto drawImage = [&] {
        images_->Draw(dc, record->imageIndex, imageX, imageY, state.disabled, c[MENU_COLOR_HIGHLIGHT3D],
                      c[MENU_COLOR_SHADOW3D]);
    };

    if (xp) {
        Fill(dc, rect, Darken(c[MENU_COLOR_MENU], 0.02));
        Fill(dc, RECT{rect.left, rect.top, rect.left + column, rect.bottom}, Lighten(c[MENU_COLOR_FACE3D], 0.4));
        if (state.separator) {
            Line(dc, rect.left + column + 4, rect.right, (rect.top + rect.bottom) / 2,
                 Lighten(c[MENU_COLOR_SHADOW3D], 0.25));
        } else {
            const RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
            // A selected disabled item gets only the frame, no fill.
            if (state.selected && !state.disabled) Fill(dc, inner, Lighten(c[MENU_COLOR_HIGHLIGHT], 0.7));
            if (state.selected) Frame(dc, inner, c[MENU_COLOR_HIGHLIGHT]);
            if (state.checked) {
                Fill(dc, cell, Lighten(c[MENU_COLOR_HIGHLIGHT], state.selected ? 0.55 : 0.85));
                Frame(dc, cell, c[MENU_COLOR_HIGHLIGHT]);
            }
            // An image wins over the mark: a checked item with an image shows the tinted, framed
            // cell behind the image.
            if (state.image) drawImage();
            else if (state.checked) DrawMark(dc, cell, state.radio, c[MENU_COLOR_MENUTEXT]);
            DrawItemText(dc, record->text, textRect,
                         state.disabled ? c[MENU_COLOR_GRAYTEXT] : c[MENU_COLOR_MENUTEXT]);
        }
    } else {
        const bool lit = state.selected && !state.disabled && !state.separator;
        Fill(dc, rect, lit ? c[MENU_COLOR_HIGHLIGHT] : c[MENU_COLOR_MENU]);
        if (state.separator) {
            // The etched separator is a shadow line with a highlight line just below it, around
            // mid-height.
            const int y = (rect.top + rect.bottom) / 2 - 1;
            Line(dc, rect.left + 1, rect.right - 1, y, c[MENU_COLOR_SHADOW3D]);
            Line(dc, rect.left + 1, rect.right - 1, y + 1, c[MENU_COLOR_HIGHLIGHT3D]);
        } else {
            if (state.checked) {
                // A sunken cell, lighter than the face unless the item is lit.
                if (!lit) Fill(dc, cell, Lighten(c[MENU_COLOR_FACE3D], 0.6));
                // Shadow on the top and left, highlight on the bottom and right, which makes the
                // cell look sunken.
                Line(dc, cell.left, cell.right, cell.top, c[MENU_COLOR_SHADOW3D]);
                Fill(dc, RECT{cell.left, cell.top, cell.left + 1, cell.bottom}, c[MENU_COLOR_SHADOW3D]);
                Line(dc, cell.left, cell.right, cell.bottom - 1, c[MENU_COLOR_HIGHLIGHT3D]);
                Fill(dc, RECT{cell.right - 1, cell.top, cell.right, cell.bottom}, c[MENU_COLOR_HIGHLIGHT3D]);
            }
            if (state.image) drawImage();
            else if (state.checked)
                DrawMark(dc, cell, state.radio, lit ? c[MENU_COLOR_HIGHLIGHTTEXT] : c[MENU_COLOR_MENUTEXT]);
            if (state.disabled && !state.selected) {
                // Embossed: a light copy one pixel down and right under the grey.
                RECT shifted = textRect;
                OffsetRect(&shifted, 1, 1);
                DrawItemText(dc, record->text, shifted, c[MENU_COLOR_BTNHIGHLIGHT]);
            }
            // Grey wins over the lit colour, so a disabled item never takes the highlight text
            // colour.
            const COLORREF ink = state.disabled ? c[MENU_COLOR_GRAYTEXT]
                                 : lit          ? c[MENU_COLOR_HIGHLIGHTTEXT]
                                                : c[MENU_COLOR_MENUTEXT];
            DrawItemText(dc, record->text, textRect, ink);
        }
    }
    RestoreDC(dc, saved);
}
