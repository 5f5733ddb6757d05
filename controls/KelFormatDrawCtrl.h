#pragma once
#include "action/KelPtr.h"
#include "action/KelVariant.h"
#include "controls/KelCaptureGuard.h"
#include "controls/KelControlSkin.h"
#include "controls/KelFormatDraw.h"
#include "controls/KelMemDC.h"
#include "controls/KelWnd.h"
#include "services/KelImage.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

// What a click on a link tells the parent (WM_NOTIFY, code NM_CLICK): the
// header, then the clicked item's table inside the view's content, valid
// for the duration of the call.
struct _st_FORMATDRAWNOTIFY {
    NMHDR hdr;
    CKelVariant* item;
};

// The window of a format-draw view. It repaints only when the link under
// the pointer changes, shows the hand over links and reports a click on one
// to its parent. While the pointer is over it the view holds the capture,
// so it hears at once when the pointer leaves.
class CKelFormatDrawCtrl : public CKelWnd {
public:
    static constexpr const char* kClassName = "FormatView";
    static constexpr UINT WM_IMAGE_READY = CKelFormatDraw::WM_IMAGE_READY;

    // The window without WS_BORDER and extended style; both are kept for the frame.
    BOOL CreateView(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id);

    // The content, the click sound (an http:// sound is fetched through the
    // file cache) and the colours of the frame and background.
    void Setup(const CKelVariant& content, std::string sound, const CKelColorSet& colors);
    // Replaces the content; safe from inside the link notification.
    void SetContent(const CKelVariant& content);
    void SetBgImage(const char* name);
    void SetBgImage(HBITMAP bitmap);
    void SetBgImage(CKelPtr<CKelImage> image);

    const CKelFormatDraw& Engine() const { return engine_; }
    // The item whose links show their hover look, or null.
    const CKelVariant* Hovered() const { return hovered_; }
    const std::string& GetClickSound() const { return skin_.ClickSound().Get(); }

protected:
    // Plays the click sound and sends the link notification.
    virtual void OnLinkClicked(POINT point, CKelVariant& item);

    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    // Paints what meets clip into dc, the links of hovered in their hover look.
    void Paint(HDC dc, const RECT& clip, CKelVariant* hovered);
    // What is drawn changed: everything paints again.
    void Redraw(BOOL erase);
    // Copies the pieces of item's links that show in client to dc in their
    // look of now.
    void ShowLinks(HDC dc, const RECT& client, CKelVariant* item);
    void OnMouseMove(POINT point);
    void OnLeftButtonDown(POINT point);
    void SetHovered(CKelVariant* item);

    // Colours, frame styles, click sound and the hand or arrow.
    CKelControlSkin skin_;
    CKelFormatDraw engine_;
    CKelPtr<CKelImage> bgImage_;
    CKelVariant* hovered_ = nullptr;
    // Holds the capture while the pointer is over the view.
    CKelCaptureGuard guard_;
    // Kept between paints: a repaint makes no bitmap.
    CKelBackBuffer buffer_;
    // The pieces of the last link hovered, plain and hovered: a hover change
    // copies them without drawing.
    CKelTwoLookBuffer linkLooks_;
};
