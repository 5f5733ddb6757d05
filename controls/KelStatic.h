#pragma once
#include "action/KelBrush.h"
#include "action/KelPtr.h"
#include "controls/KelToolTip.h"
#include "wnd/KelWindow.h"

#include <windows.h>

#include <string>

// A standard STATIC whose colours come from the control: its parent's
// reflected WM_CTLCOLORSTATIC is answered here. A transparent static paints
// no background, so the parent's skin shows between its glyphs; whatever
// changes its look repaints the parent's area under it first, so old text
// never stays on the skin.
class CKelStatic : public CKelWindow {
public:
    CKelStatic();

    BOOL CreateStatic(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id);

    // A background mode of 0 is taken from the static's type: OPAQUE for the
    // rectangle and frame types (SS_BLACKRECT to SS_WHITEFRAME), TRANSPARENT
    // for the others.
    void Setup(COLORREF text, COLORREF background, int bkMode, const std::string& tooltip);

    COLORREF GetTextColor() const { return text_; }
    COLORREF GetBackgroundColor() const { return background_; }
    int GetBkMode() const { return bkMode_; }
    HWND GetToolTip() const { return toolTip_.Get(); }
    void SetToolTipText(const std::string& text) { toolTip_.SetText(GetSafeHwnd(), text); }

protected:
    void SetTextColor(COLORREF colour);
    void SetCursor(HCURSOR cursor) { cursor_ = cursor; }
    // A transparent static repaints the parent's area under it (and so
    // itself), an opaque one only itself.
    void Repaint() const;

    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HBRUSH OnReflectedCtlColor(UINT msg, HDC dc) override;

private:
    CKelToolTip toolTip_;
    CKelPtr<CKelBrush> brush_;
    HCURSOR cursor_ = nullptr;
    COLORREF text_;
    COLORREF background_;
    int bkMode_ = TRANSPARENT;
};
