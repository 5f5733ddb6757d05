#pragma once
#include "controls/KelClickSound.h"
#include "controls/KelToolTip.h"
#include "services/KelColorSet.h"

#include <windows.h>

#include <optional>

class CKelWindow;

// What a control composes for its look and feel: the colour set, the frame
// its window styles imply, its tooltip, its click sound and the cursor that
// tells whether it is clickable. A part rather than a base class, so that
// subclassed standard controls (buttons, edits, statics) carry it as well as
// the custom-drawn ones.
class CKelControlSkin {
public:
    CKelControlSkin();

    void SetColors(const CKelColorSet& colors) { colors_ = colors; }
    const CKelColorSet& GetColors() const { return colors_; }
    COLORREF Color(KelColor which) const { return colors_[which]; }

    // The styles the window was meant to have; the frame is drawn from them.
    void SetFrameStyles(DWORD style, DWORD exStyle);
    void DrawFrame(HDC dc, const RECT& rect) const;
    // Creates control as a custom-drawn window of the class (arrow cursor, no
    // background brush, double clicks) with the frame the styles imply left
    // to this skin: Windows is given no border of its own to draw.
    BOOL CreateFramed(CKelWindow& control, const char* className, const char* text, DWORD style, DWORD exStyle,
                      const RECT& rect, HWND parent, UINT id);

    CKelToolTip& ToolTip() { return toolTip_; }
    const CKelToolTip& ToolTip() const { return toolTip_; }
    CKelClickSound& ClickSound() { return clickSound_; }
    const CKelClickSound& ClickSound() const { return clickSound_; }

    // The hand when clickable, else the arrow; shown at once when the pointer
    // is over the control (changing it elsewhere would change the pointer over
    // other windows). A caller that knows whether it is (in its own mouse
    // move) says so in pointerOver; otherwise the pointer is asked where it is.
    void SetClickable(HWND control, bool clickable, std::optional<bool> pointerOver = std::nullopt);
    bool IsClickable() const { return clickable_; }

    // The skin's part of the control's messages: WM_SETCURSOR shows the cursor
    // (true: answered, the control returns 1); the tooltip covers the whole
    // control after WM_SIZE and goes with it on WM_DESTROY.
    bool OnMessage(HWND control, UINT msg);

private:
    CKelColorSet colors_{};
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    CKelToolTip toolTip_;
    CKelClickSound clickSound_;
    bool clickable_ = false;
    HCURSOR cursor_;
};
