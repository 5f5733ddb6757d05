#pragma once
#include "controls/KelCustomControl.h"
#include "controls/KelEditSkin.h"
#include "wnd/KelWindow.h"

#include <richedit.h>
#include <richole.h>
#include <windows.h>
#include <wrl/client.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

// A "RichEdit20A" with the frame and skinned bars of CKelEditSkin, text,
// RTF, link and picture contents, its font as the default character format,
// and links opened when pressed: only web links (http, https), through a
// launcher tests can replace.
class CKelRichEditCtrl : public CKelWindow, public IKelOleHosted {
public:
    using Launcher = std::function<void(const std::string& url)>;

    // Horizontal alignment flags of a content (HALIGN_LEFT, _CENTER, _RIGHT).
    static constexpr DWORD kAlignLeft = 0x1;
    static constexpr DWORD kAlignCenter = 0x2;
    static constexpr DWORD kAlignRight = 0x4;
    // Link text longer than this is not opened.
    static constexpr size_t kMaxLinkChars = 1023;
    // The control wraps a paragraph in time growing with the square of its
    // length (one 256 KB line takes half a minute): appended text breaks a
    // line after this many bytes.
    static constexpr size_t kMaxLineBytes = 16 * 1024;

    CKelRichEditCtrl();
    ~CKelRichEditCtrl() override;

    // WS_CHILD is added; the styles asked for decide the frame and the bars.
    BOOL CreateRichEdit(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id);

    void SetColors(const CKelColorSet& colors) { skin_.SetColors(colors); }
    void SetScrollSkins(CKelScrollSkin vertical, CKelScrollSkin horizontal)
    {
        skin_.SetScrollSkins(std::move(vertical), std::move(horizontal));
    }
    CKelEditSkin& Skin() { return skin_; }
    // Who opens pressed web links; the shell's "open" when none is given.
    void SetLauncher(Launcher launcher);

    // Contents appended at the end. A colour of CLR_INVALID keeps the default.
    // Text gets a line break after every kMaxLineBytes bytes of one line.
    void AppendText(const std::string& text, COLORREF colour, DWORD align);
    void AppendLink(const std::string& text, COLORREF colour, DWORD align);
    // False when the control takes none of it.
    bool AppendRtf(const std::string& rtf, DWORD align);
    // A static picture of the bitmap at the end, through the control's OLE
    // interface; false when OLE or the control refuses it.
    bool AppendPicture(HBITMAP bitmap, DWORD align);
    // The OLE objects in the text.
    int ObjectCount();

    // The text of range read into buffer (size bytes) without writing past it:
    // at most (size - 1) / 2 characters are asked for, so a double-byte text
    // fits as well. False when the range did not fit whole.
    static bool ReadRange(HWND control, CHARRANGE range, char* buffer, size_t size);
    // http:// and https:// links, in any case.
    static bool IsWebLink(const std::string& text);
    // Whether an EN_LINK the control sends is a click: the button coming up
    // over the link the press was on. The control sends one for every mouse
    // message over a link, moves included.
    bool IsLinkClick(const ENLINK& link) const;

    void CloseOle() override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    // The content's paragraph alignment and character format at the end.
    void MoveToEnd(DWORD align, COLORREF colour, bool link);
    void SetFont(HFONT font, bool redraw);
    // A left press: the EN_LINK the control sends for it during its own
    // processing names the link under the pointer.
    LRESULT OnLeftButtonDown(WPARAM wparam, LPARAM lparam);
    LRESULT OnLeftButtonUp(WPARAM wparam, LPARAM lparam);
    void OpenLink(CHARRANGE range);
    IRichEditOle* Ole();

    CKelEditSkin skin_;
    Launcher launcher_;
    HFONT font_ = nullptr;
    Microsoft::WRL::ComPtr<IRichEditOle> ole_;
    bool hosted_ = false;
    // The link the left button went down on, until it comes up.
    std::optional<CHARRANGE> pressedLink_;
};
