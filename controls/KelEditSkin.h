#pragma once
#include "controls/KelScrollBar.h"
#include "services/KelColorSet.h"

#include <windows.h>

// What the skinned edit and rich edit share around a standard input control:
// the frame drawn from the colour set (its dark-shadow rings take the hover
// colour while the pointer is over the control), and skinned scroll bars laid
// over the control's own. The bars are siblings of the control (IDs 100 and
// 101) whose scroll messages go to the control; the control's region cuts its
// own bars out, so only the skinned ones show.
class CKelEditSkin {
public:
    static constexpr UINT kVerticalBarId = 100;
    static constexpr UINT kHorizontalBarId = 101;
    static constexpr UINT_PTR kHoverTimer = 1;
    static constexpr UINT kHoverCheckMs = 50;
    // IME_CMODE_RESERVED: the input method stays as the user has it.
    static constexpr DWORD kImeLeave = 0xF0000000;

    // The input method's conversion mode of the control, unless kImeLeave.
    static void SetConversionMode(HWND control, DWORD mode);

    CKelEditSkin() = default;
    CKelEditSkin(const CKelEditSkin&) = delete;
    CKelEditSkin& operator=(const CKelEditSkin&) = delete;

    // Once the control exists: the styles it was asked for (WS_VSCROLL and
    // WS_HSCROLL decide which bars exist) and those bars beside it.
    void Attach(HWND control, DWORD style, DWORD exStyle);
    void SetColors(const CKelColorSet& colors);
    void SetScrollSkins(CKelScrollSkin vertical, CKelScrollSkin horizontal);

    bool HasBar(bool vertical) const { return (style_ & (vertical ? WS_VSCROLL : WS_HSCROLL)) != 0; }
    bool IsBarShown(bool vertical) const { return vertical ? layout_.vShown : layout_.hShown; }
    CKelScrollBar& ScrollBar(bool vertical) { return vertical ? vbar_ : hbar_; }
    bool IsHovering() const { return hover_; }

    // One message of the control, def(msg, wparam, lparam) being its default
    // processing: scrolling from the skinned bars, the hover check, the
    // frame after painting, the layout after moves, and the bars kept in step
    // with the control's own scroll information.
    template <class Default>
    LRESULT Route(UINT msg, WPARAM wparam, LPARAM lparam, Default&& def)
    {
        if (IsFromBar(msg, lparam)) {
            BeginScroll(wparam);
            // As if from the control's own bar.
            const LRESULT result = def(msg, wparam, 0);
            EndScroll(wparam);
            return result;
        }
        if (msg == WM_TIMER && wparam == kHoverTimer) {
            CheckHover();
            return 0;
        }
        // Only a paint that reaches the frame band can draw over the frame.
        const bool frameAfter = msg == WM_NCPAINT || (msg == WM_PAINT && (wparam || PaintReachesFrame()));
        const LRESULT result = def(msg, wparam, lparam);
        if (frameAfter) DrawFrame();
        After(msg);
        return result;
    }

    void DrawFrame() const;

private:
    struct Layout {
        RECT window{};  // the control's window rectangle in its parent
        bool vShown = false;
        bool hShown = false;
        bool operator==(const Layout& other) const;
    };

    bool IsFromBar(UINT msg, LPARAM lparam) const;
    // Whether the pending paint's update area leaves the inside of the frame
    // (or touches the corner between the bars).
    bool PaintReachesFrame() const;
    void BeginScroll(WPARAM wparam);
    void EndScroll(WPARAM wparam);
    void After(UINT msg);
    void StartHover();
    void CheckHover();
    void LayOut();
    // The bars' rectangles in the control's window coordinates.
    void BarRects(const Layout& layout, RECT& vertical, RECT& horizontal) const;
    void SyncBars();
    void SyncBar(bool vertical);

    HWND control_ = nullptr;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    CKelColorSet colors_{};
    CKelScrollBar vbar_;
    CKelScrollBar hbar_;
    Layout layout_;
    bool layingOut_ = false;
    bool tracking_ = false;
    bool hover_ = false;
    SCROLLINFO synced_[2]{};  // what each bar was last given: vertical, horizontal
};
