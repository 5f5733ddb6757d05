#pragma once
#include "action/KelLock.h"
#include "action/KelPtr.h"
#include "controls/KelControlSkin.h"
#include "controls/KelWnd.h"
#include "services/IKelTimer.h"
#include "services/KelImage.h"
#include "wnd/KelDC.h"

#include <memory>
#include <string>

// The window an image is shown in: background image (or the colour set's
// window colour), foreground image (animated by a timer when it has several
// frames), a frame drawn from the colour set, a tooltip, and a click that
// plays a sound and notifies the parent.
class CKelPictureBox : public CKelWnd, public IKelTimerCallback {
public:
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;
    static constexpr const char* kClassName = "PictureBox";
    enum DrawMode { DRAW_MODE_WMTIMER = 0, DRAW_MODE_MMTIMER = 1, DRAW_MODE_TRTIMER = 2 };

    CKelPictureBox();
    ~CKelPictureBox() override;

    // The window without WS_BORDER and extended style; both are kept for the frame.
    BOOL CreateBox(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id);

    void SetImage(const char* name);
    void SetImage(CKelPtr<CKelImage> image);
    void SetBgImage(const char* name);
    void SetBgImage(HBITMAP bitmap);
    void SetBgImage(CKelPtr<CKelImage> image);
    void SetToolTipText(const std::string& text);
    // An http:// path is fetched through the file cache and its local file kept.
    void SetClickSound(std::string path);
    void SetClickable(bool clickable);
    void SetColors(const CKelColorSet& colors);
    void SetDrawMode(int mode) { drawMode_ = mode; }
    void Setup(CKelPtr<CKelImage> image, const std::string& tooltip, std::string sound, bool clickable, int drawMode,
               const CKelColorSet& colors);
    // Paints the whole client area now; with no DC on the window's own.
    void Redraw(HDC dc = nullptr);

    bool IsTimerRunning() const { return timer_ && timer_->IsRunning(); }
    HWND GetToolTip() const { return skin_.ToolTip().Get(); }
    const std::string& GetClickSound() const { return skin_.ClickSound().Get(); }

protected:
    virtual void DrawBackground(HDC dc, const RECT& rect);
    virtual void DrawImage(HDC dc, const RECT& rect);
    virtual void DrawFrame(HDC dc, const RECT& rect);
    virtual void DrawContent(HDC, const RECT&) {}
    virtual void OnClicked(POINT point);
    virtual void OnRightClicked(POINT point);

    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    bool OnTimer(IKelTimer* timer) override;

    const CKelColorSet& GetColors() const { return skin_.GetColors(); }
    // Held by derived boxes while they change what DrawContent reads.
    CKelCriticalSection& PaintLock() { return paintLock_; }

private:
    void UpdateTimer();
    void Notify(UINT code);

    CKelPtr<CKelImage> image_;
    CKelPtr<CKelImage> bgImage_;
    // Colours and frame styles, tooltip, click sound, cursor.
    CKelControlSkin skin_;
    int drawMode_ = DRAW_MODE_WMTIMER;
    std::unique_ptr<IKelTimer> timer_;
    // Asked by the timer's tick only.
    CKelShownWatch shown_;
    // Nothing of the box showed at the last tick of a window-message timer,
    // which then ticks slowly.
    bool resting_ = false;
    // One paint at a time; also held while the images or colours it reads change,
    // since the timer of draw modes 1 and 2 paints from another thread.
    CKelCriticalSection paintLock_;
};
