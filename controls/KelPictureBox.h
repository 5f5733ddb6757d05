#pragma once
#include "action/KelLock.h"
#include "action/KelPtr.h"
#include "controls/KelWnd.h"
#include "services/IKelTimer.h"
#include "services/KelImage.h"

#include <array>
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
    // The first 19 colours of a COLORS block, in stored order.
    using ColorSet = std::array<COLORREF, 19>;
    enum ColorIndex { kFace = 0, kLight = 1, kHighlight = 2, kShadow = 3, kDarkShadow = 4, kWindow = 7 };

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
    void SetColors(const ColorSet& colors);
    void SetDrawMode(int mode) { drawMode_ = mode; }
    void Setup(CKelPtr<CKelImage> image, const std::string& tooltip, std::string sound, bool clickable, int drawMode,
               const ColorSet& colors);
    // Paints the whole client area now; with no DC on the window's own.
    void Redraw(HDC dc = nullptr);

    bool IsTimerRunning() const { return timer_ && timer_->IsRunning(); }
    HWND GetToolTip() const { return toolTip_.get(); }
    const std::string& GetClickSound() const { return clickSound_; }
    // The application's hand cursor, loaded once for the life of the module.
    static HCURSOR HandCursor();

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

    const ColorSet& GetColors() const { return colors_; }

private:
    void UpdateTimer();
    void Notify(UINT code);
    void PlayClickSound() const;

    // Owned by the box, though Windows makes its owner the top-level window.
    struct ToolTipDestroyer {
        void operator()(HWND toolTip) const;
    };

    CKelPtr<CKelImage> image_;
    CKelPtr<CKelImage> bgImage_;
    std::unique_ptr<HWND__, ToolTipDestroyer> toolTip_;
    ColorSet colors_{};
    int drawMode_ = DRAW_MODE_WMTIMER;
    std::unique_ptr<IKelTimer> timer_;
    std::string clickSound_;
    bool clickable_ = false;
    HCURSOR cursor_ = nullptr;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    // One paint at a time; also held while the images or colours it reads change,
    // since the timer of draw modes 1 and 2 paints from another thread.
    CKelCriticalSection paintLock_;
};
