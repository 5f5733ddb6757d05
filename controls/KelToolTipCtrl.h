#pragma once
#include "action/KelPtr.h"
#include "controls/KelWnd.h"
#include "services/KelImage.h"

#include <windows.h>

// A popup tip window showing a skin image at its own size. It hides once the
// pointer is outside both the tip and its owner, or when the focus leaves it;
// keys and wheel turns pressed in it go on to its owner (or to the focused
// window inside it when that is under the pointer).
class CKelToolTipCtrl : public CKelWnd {
public:
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;
    // Posted to the owner when the tip hides.
    static constexpr UINT WM_TIP_HIDDEN = WM_USER + 1002;
    static constexpr UINT_PTR kHideTimer = 100;
    static constexpr UINT kHidePeriodMs = 100;
    // The drop shadow is a class style, so each look has its own class.
    static constexpr const char* kClassName = "ToolTip";
    static constexpr const char* kShadowClassName = "ToolTipShadow";

    // A hidden popup owned by parent, which is also the tip's owner until
    // SetOwner names another window.
    BOOL CreateTip(const RECT& rect, HWND parent, bool dropShadow);

    void SetImage(CKelPtr<CKelImage> image);
    void SetOwner(HWND owner) { owner_ = owner; }
    HWND GetOwner() const { return owner_; }
    // mouse: hide once the pointer is outside the tip and its owner; focus:
    // hide when the focus goes to a window outside the tip.
    void SetTracking(bool mouse, bool focus);
    // Hide instead of closing (a closed tip's window is destroyed).
    void SetHideOnly(bool hideOnly) { hideOnly_ = hideOnly; }

    // Shows the image at (x, y) in screen coordinates; FALSE without an image.
    BOOL ShowAt(int x, int y);
    void Hide();

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    bool Contains(HWND hwnd) const;
    bool IsPointerOutside() const;
    // The tip hears when the focus leaves it for a window inside it, but not
    // when it leaves that window: the hide timer looks for that.
    bool HasFocusLeftChild() const;

    CKelPtr<CKelImage> image_;
    HWND owner_ = nullptr;
    HWND focusedChild_ = nullptr;
    bool hideOnly_ = false;
    bool hideOnMouseLeave_ = true;
    bool hideOnFocusLoss_ = true;
};
