#pragma once
#include "action/KelGdiHandle.h"
#include "action/KelPtr.h"
#include "controls/KelClickSound.h"
#include "controls/KelDrawText.h"
#include "controls/KelImageStrip.h"
#include "controls/KelToolTip.h"
#include "services/KelImage.h"
#include "wnd/KelWindow.h"

#include <windows.h>

#include <memory>
#include <string>

class CKelToolTipCtrl;

// A standard BUTTON that, once it has a four-frame state image, paints the
// frame of its state and its caption itself, tracks hover and presses with the
// mouse capture, keeps its check state and posts BN_CLICKED to its parent.
// Without a state image it is the standard button, untouched.
class CKelButton : public CKelWindow, public CKelDrawText {
public:
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;
    // From an attached popup when it hides.
    static constexpr UINT WM_TIP_HIDDEN = WM_USER + 1002;
    static constexpr UINT_PTR kAnimationTimer = 1;
    static constexpr UINT kAnimationPeriodMs = 50;
    // The image draw mode that draws the strip with GDI+; any other blits it
    // with the colour key.
    static constexpr int kDrawGdiPlus = 2;

    CKelButton();
    ~CKelButton() override;

    // Always a child of parent.
    BOOL CreateButton(const char* caption, DWORD style, const RECT& rect, HWND parent, UINT id);

    // State image, tooltip, click sound and (when given) cursor; a pressed or
    // focused look left from before is cleared.
    void Setup(CKelPtr<CKelImage> image, const std::string& toolTip, std::string sound, HCURSOR cursor = nullptr);
    void SetStateImage(CKelPtr<CKelImage> image);
    void SetToolTipText(const std::string& text);
    // The check state as a click leaves it: a radio checked unchecks the
    // rest of its group.
    void SetCheck(UINT state);
    void SetClickSound(std::string sound) { clickSound_.Set(std::move(sound)); }
    // The background the button paints on when on: the image, else the
    // colour; the key colour takes the parent's own pixels.
    void SetBackground(bool on, COLORREF colour);
    void SetBackgroundImage(bool on, CKelPtr<CKelImage> image);
    void SetImageDrawMode(int mode);
    void SetTextColor(COLORREF colour);
    // A popup window shown at the button's top-left plus (x, y); the button
    // becomes its owner and dismissing it only hides it. A popup that
    // unchecks on hide unchecks a check box or radio without the focus when
    // it hides; a tip that merely shows beside the button (a TOOLTIP
    // association) leaves the check alone.
    void SetPopup(CKelToolTipCtrl* popup, int x, int y, bool unchecksOnHide = true);

    bool IsHot() const { return hot_; }
    bool IsAnimating() const { return animating_; }
    HWND GetToolTip() const { return toolTip_.Get(); }

protected:
    // What the drawing operations are told.
    struct StateRecord {
        bool checked = false;
        bool indeterminate = false;
        bool pushed = false;
        bool focused = false;
        bool enabled = true;
        bool hover = false;
        std::string caption;
    };

    // The whole button, on dc or (null) the window's DC.
    virtual void Redraw(HDC dc);
    virtual void DrawButton(HDC dc, const StateRecord& state, const RECT& client);
    // After the image, before the caption.
    virtual void DrawExtra(HDC, const StateRecord&, const RECT&) {}
    // Last, when enabled and focused.
    virtual void DrawFocus(HDC, const RECT&) {}
    // Once per entry of the pointer, never while checked: shows the popup.
    virtual void OnHoverEnter();
    // After a click: the popup (push buttons show it, check boxes and radios
    // show it only while checked), then the click sound.
    virtual void OnClick();
    // The checked or indeterminate bits changed, by a click or BM_SETCHECK.
    virtual void OnCheckChanged() {}

    void PlayClickSound() const { clickSound_.Play(); }
    bool IsCheckable() const;

    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    UINT Type() const;
    StateRecord CurrentState() const;
    bool HitTest(POINT client) const;
    void Invalidate() const;
    void RedrawNow();
    void SetBits(UINT bits, UINT mask);

    void OnMouseMove(LPARAM lparam);
    void BeginPress();
    void OnButtonUp(LPARAM lparam);
    void EndTracking();
    void Click();
    void CheckRadioGroup();
    void NotifyOverlapping() const;
    void Notify(HWND button) const;
    CKelToolTipCtrl* Popup() const;
    void ShowPopup(bool show) const;

    void FillBackground(HDC dc, const RECT& client) const;
    void PaintParent(HDC dc) const;
    void DrawStrip(HDC dc, int frame, BYTE opacity);
    void DrawCaption(HDC dc, const StateRecord& state, const RECT& client) const;
    void UpdateAnimation();

    UINT state_ = 0;
    bool hot_ = false;
    bool backgroundOn_ = false;
    bool hoverArmed_ = true;
    int drawMode_ = 1;
    HCURSOR cursor_;
    COLORREF textColour_;
    CKelClickSound clickSound_;
    CKelImageStrip strip_;
    // The strip over the key colour, made on the first keyed blit and shared
    // by the buttons showing the same image.
    std::shared_ptr<const CKelGdiHandle<HBITMAP>> stripBitmap_;
    CKelPtr<CKelImage> backgroundImage_;
    COLORREF backgroundColour_ = CKelImage::kColourKey;
    CKelToolTip toolTip_;
    bool animating_ = false;
    HWND popup_ = nullptr;
    POINT popupOffset_{};
    bool popupUnchecks_ = true;
};
