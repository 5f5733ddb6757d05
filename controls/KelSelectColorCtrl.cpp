/*
 * Implements a colour picker window that draws a grid of swatch cells beside a preview box showing
 * sample text over a bar of the selected colour. Setup fills the colour list (falling back to a
 * built-in palette) and picks the selected index. Clicks and painting share CellRect, which lays
 * the cells out in rows whose column count follows the client width. A left click on a cell
 * changes the selection and repaints.
 */
#include "controls/KelSelectColorCtrl.h"

#include "action/KelGdiHandle.h"
#include "action/KelString.h"
#include "controls/KelMemDC.h"
#include "services/KelDraw.h"
#include "wnd/KelDC.h"

#include <algorithm>
#include <utility>

namespace {

// One Hangul syllable in code page 949.
constexpr char kDefaultSample[] = "\xB0\xA1";
void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

// A rectangle filled with one colour and outlined with another.
void Box(HDC dc, const RECT& rect, COLORREF outline, COLORREF fill)
{
    const CKelGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 1, outline));
    const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(fill));
    const CKelSelectObject usePen(dc, pen.Get());
    const CKelSelectObject useBrush(dc, brush.Get());
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

const std::vector<COLORREF>& CKelSelectColorCtrl::DefaultColours()
{
    static const std::vector<COLORREF> colours = {
        0x0000FF, 0x00CCFF, 0x00CC99, 0x003300, 0x663300, 0x800000, 0x993333, 0x000000,
        0x1360FF, 0x0099FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0xF4F1F2,
    };
    return colours;
}

BOOL CKelSelectColorCtrl::CreateSelector(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id)
{
    // No double-click style: every click is a press.
    if (!RegisterWindowClass(kClassName, 0, nullptr, nullptr)) return FALSE;
    skin_.SetFrameStyles(style, exStyle);
    // The frame is drawn by the skin from the styles passed to it, so WS_BORDER is removed from
    // the window itself.
    return Create(kClassName, "SelectColor", style & ~WS_BORDER, 0, rect, parent, id);
}

void CKelSelectColorCtrl::Setup(COLORREF selected, std::vector<COLORREF> colours, std::string sampleText,
                                const CKelColorSet& colors)
{
    // An empty list falls back to the default palette, so colours_ is never left empty by Setup.
    colours_ = colours.empty() ? DefaultColours() : std::move(colours);
    const auto found = std::find(colours_.begin(), colours_.end(), selected);
    // A colour not in the list selects the first cell rather than none.
    selected_ = found == colours_.end() ? 0 : static_cast<int>(found - colours_.begin());
    sampleText_ = sampleText.empty() ? kDefaultSample : std::move(sampleText);
    skin_.SetColors(colors);
    InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

bool CKelSelectColorCtrl::SelectColor(COLORREF colour)
{
    const auto found = std::find(colours_.begin(), colours_.end(), colour);
    if (found == colours_.end()) return false;
    selected_ = static_cast<int>(found - colours_.begin());
    InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
    return true;
}

COLORREF CKelSelectColorCtrl::GetSelectedColor() const
{
    // The index must be in range; Setup and SelectColor only set it to a position found in
    // colours_.
    return colours_[static_cast<size_t>(selected_)];
}

RECT CKelSelectColorCtrl::CellRect(int index, int width)
{
    // A control narrower than the preview and one cell still has one column.
    const int columns = std::max(1, (width - kGridLeft) / kCell);
    const int left = kGridLeft + (index % columns) * kCell;
    const int top = kGridTop + (index / columns) * kCell;
    return RECT{left, top, left + kCell, top + kCell};
}

int CKelSelectColorCtrl::Width() const
{
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    return client.right - client.left;
}

int CKelSelectColorCtrl::IndexAt(POINT point) const
{
    const int width = Width();
    for (int i = 0; i < static_cast<int>(colours_.size()); ++i) {
        const RECT cell = CellRect(i, width);
        if (PtInRect(&cell, point)) return i;
    }
    // -1 means the point is on the preview, in a gap, or past the last cell.
    return -1;
}

void CKelSelectColorCtrl::Paint(HDC dc, const RECT& client)
{
    const CKelColorSet& colors = skin_.GetColors();
    Fill(dc, client, colors[UI_COLOR_FACE3D]);
    const int width = client.right - client.left;
    for (int i = 0; i < static_cast<int>(colours_.size()); ++i) {
        const RECT cell = CellRect(i, width);
        // The selected cell gets an outlined box behind its swatch; the swatch is then drawn
        // centred inside it.
        if (i == selected_) Box(dc, cell, colors[UI_COLOR_HIGHLIGHT3D], colors[UI_COLOR_LIGHT3D]);
        const int inset = (kCell - kSwatch) / 2;
        const RECT swatch{cell.left + inset, cell.top + inset, cell.left + inset + kSwatch, cell.top + inset + kSwatch};
        Box(dc, swatch, colors[UI_COLOR_SHADOW3D], colours_[static_cast<size_t>(i)]);
    }
    // The preview box at the top left shows the sample text, with the selected colour as a bar
    // below the text.
    Box(dc, RECT{5, 5, 29, 29}, colors[UI_COLOR_SHADOW3D], RGB(255, 255, 255));
    const std::wstring sample = KelWiden(sampleText_);
    {
        const CKelSelectObject useFont(dc, GetFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colors[UI_COLOR_TEXT]);
        TextOutW(dc, 10, 9, sample.c_str(), static_cast<int>(sample.size()));
    }
    Fill(dc, RECT{9, 22, 25, 26}, GetSelectedColor());
    // The frame is drawn last so that it stays over the cells and the preview.
    skin_.DrawFrame(dc, client);
}

LRESULT CKelSelectColorCtrl::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (const auto answer = AnswerOffScreenPaint(GetSafeHwnd(), msg, wparam,
                                                 [this](HDC dc, const RECT& client) { Paint(dc, client); })) {
        return *answer;
    }
    switch (msg) {
    case WM_LBUTTONDOWN: {
        // The base takes the focus.
        const LRESULT result = CKelWnd::WindowProc(msg, wparam, lparam);
        const int index = IndexAt({static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))});
        // Clicks off the cells, or on the cell already selected, change nothing and cause no
        // repaint.
        if (index >= 0 && index != selected_) {
            selected_ = index;
            InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
        }
        return result;
    }
    default:
        break;
    }
    return CKelWnd::WindowProc(msg, wparam, lparam);
}
