#pragma once
#include "action/KelGdiHandle.h"
#include "controls/KelClickSound.h"
#include "controls/KelStatic.h"

#include <string>

// A clickable text: SS_NOTIFY makes the static report clicks (STN_CLICKED) to
// its parent. While the pointer is over it the link shows the hand, an
// underlined copy of its font and the hover colour; a click plays its sound.
class CKelLinkStatic : public CKelStatic {
public:
    // The static with SS_NOTIFY added.
    BOOL CreateLink(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id);
    // As Setup, with the hover colour and the click sound (an http:// sound
    // is fetched through the file cache).
    void SetupLink(COLORREF text, COLORREF background, int bkMode, const std::string& tooltip, COLORREF hover,
                   std::string sound);

    bool IsHovered() const { return hovered_; }
    // The underlined font, made on the first hover and kept; null before.
    HFONT GetUnderlinedFont() const { return underlined_.Get(); }
    const std::string& GetClickSound() const { return sound_.Get(); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    void EnterHover();
    void LeaveHover();
    // The underlined copy of font (the system font when null), made again
    // only when the font differs from the one it was made from.
    HFONT Underlined(HFONT font);

    CKelClickSound sound_;
    COLORREF hover_ = 0;
    COLORREF normal_ = 0;
    bool hovered_ = false;
    CKelGdiHandle<HFONT> underlined_;
    HFONT underlinedFrom_ = nullptr;
    HFONT normalFont_ = nullptr;
};
