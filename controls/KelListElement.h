#pragma once
#include "action/KelFont.h"
#include "action/KelPtr.h"
#include "controls/KelDrawText.h"
#include "services/KelImage.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <string_view>

// The kinds of list cell elements; also the event a clicked element reports.
enum KelListCellType : int {
    LCTYPE_TEXT = 1,
    LCTYPE_IMAGE = 2,
    LCTYPE_LINK = 3,
    LCTYPE_BTNIMAGE = 4,
    LCTYPE_CHKIMAGE = 5,
    LCTYPE_PICTURE = 6,
    LCTYPE_WINDOW = 7,
    LCTYPE_COMBOBOX = 8,
    LCTYPE_CHECKBOX = 9,
    LCTYPE_BUTTON = 10,
};

// What the pointer does to an element (OnMouseState).
enum LCMOUSESTATE : int {
    LCMS_NONE = 0,
    LCMS_PRESSED = 8,
    LCMS_HOVER = 16,
};

// What the list lends its elements while measuring and drawing.
struct LCCONTEXT {
    HDC dc = nullptr;
    HIMAGELIST imageList = nullptr;
    // Text drawn in this colour instead of the element's own; CLR_INVALID: none.
    COLORREF colourOverride = CLR_INVALID;
};

// One element of a list cell. Each lives in exactly one cell; a list adds a
// clone of what it is given, so the caller keeps its own.
class LCELEMENT {
public:
    static constexpr DWORD kDefaultAlign = TDA_LEFT | TDA_VCENTER;

    explicit LCELEMENT(int type) : type_(type) {}
    virtual ~LCELEMENT() = default;

    virtual std::unique_ptr<LCELEMENT> Clone() const = 0;
    // Window elements whose child window exists.
    virtual bool HasWindow() const { return false; }
    virtual HWND GetChild() const { return nullptr; }
    // Window elements make their child here (hidden); true when the element
    // has what it needs to be shown.
    virtual bool CreateChild(HWND /*parent*/, UINT /*id*/) { return true; }
    // LCMS_*: whether the element reacts to the pointer (and needs redrawing).
    virtual bool OnMouseState(int /*kind*/) { return false; }
    virtual SIZE GetSize(const LCCONTEXT& context) const = 0;
    // A click released over the element, before the list reports it.
    virtual void OnClicked() {}
    virtual void Draw(const LCCONTEXT& context, const RECT& cell) const = 0;
    // The layout pass: cell and clip (the visible part of the row) when the
    // cell is laid out in the visible area, null otherwise. Drawn elements
    // only note whether they are shown; window elements place their child and
    // say whether it is shown.
    virtual bool Place(const RECT* cell, const RECT* clip);

    // Where an element of size lands in cell: the alignment rule.
    POINT Align(const RECT& cell, SIZE size) const;
    // The element's rectangle in cell.
    RECT Bounds(const LCCONTEXT& context, const RECT& cell) const;

    int Type() const { return type_; }
    void SetAlign(DWORD align) { align_ = align; }
    DWORD GetAlign() const { return align_; }
    void SetMargin(SIZE margin) { margin_ = margin; }
    bool IsShown() const { return shown_; }

    // Where the list last found the element under the pointer; -1 before.
    int row = -1;
    int column = -1;
    int index = -1;

protected:
    LCELEMENT(const LCELEMENT&) = default;
    LCELEMENT& operator=(const LCELEMENT&) = default;

    bool shown_ = true;

private:
    int type_;
    DWORD align_ = kDefaultAlign;
    SIZE margin_{};
};

// Text in a GDI font, or through GDI+ when that is switched on.
class LCTEXTELEMENT : public LCELEMENT, public CKelDrawText {
public:
    static constexpr size_t kMaxText = 1023;

    LCTEXTELEMENT() : LCTEXTELEMENT(LCTYPE_TEXT) {}
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<LCTEXTELEMENT>(*this); }

    // Kept up to kMaxText bytes, never ending inside a double-byte character.
    void SetText(std::string_view text);
    const std::string& GetText() const { return text_; }
    void SetTextColor(COLORREF colour) { textColour_ = colour; }
    COLORREF GetTextColor() const { return textColour_; }
    void SetBkColor(COLORREF colour) { bkColour_ = colour; }
    void SetBkMode(int mode) { bkMode_ = mode; }
    // Null keeps the default font.
    void SetFont(CKelPtr<CKelFont> font);

    SIZE GetSize(const LCCONTEXT& context) const override;
    void Draw(const LCCONTEXT& context, const RECT& cell) const override;

    // The bytes SetText keeps: at most limit, whole characters.
    static size_t BoundedLength(std::string_view text, size_t limit = kMaxText);

protected:
    explicit LCTEXTELEMENT(int type);
    virtual HFONT DrawFont() const { return Font(); }
    HFONT Font() const;

private:
    // The text in UTF-16 for drawing, converted at the first need: most
    // cells of a long list are never drawn.
    const std::wstring& Wide() const;

    std::string text_;
    mutable std::wstring wide_;
    COLORREF textColour_ = RGB(0, 0, 0);
    COLORREF bkColour_ = RGB(255, 255, 255);
    int bkMode_ = TRANSPARENT;
    CKelPtr<CKelFont> font_;
    // The extent in the element's font, measured once per text and font.
    mutable SIZE extent_{-1, -1};
};

// Text with a link; underlined while hovered or pressed.
class LCLINKELEMENT : public LCTEXTELEMENT {
public:
    LCLINKELEMENT() : LCTEXTELEMENT(LCTYPE_LINK) {}
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<LCLINKELEMENT>(*this); }

    void SetLink(std::string link) { link_ = std::move(link); }
    const std::string& GetLink() const { return link_; }
    bool IsUnderlined() const { return mouse_ != LCMS_NONE; }

    bool OnMouseState(int kind) override;

protected:
    HFONT DrawFont() const override;

private:
    std::string link_;
    int mouse_ = LCMS_NONE;
    mutable CKelPtr<CKelFont> underlined_;
};

// An icon of the list's image list.
class LCIMAGEELEMENT : public LCELEMENT {
public:
    LCIMAGEELEMENT() : LCIMAGEELEMENT(LCTYPE_IMAGE) {}
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<LCIMAGEELEMENT>(*this); }

    void SetImageIndex(int index) { imageIndex_ = index; }
    int GetImageIndex() const { return imageIndex_; }

    SIZE GetSize(const LCCONTEXT& context) const override;
    void Draw(const LCCONTEXT& context, const RECT& cell) const override;

protected:
    explicit LCIMAGEELEMENT(int type) : LCELEMENT(type) {}

    int imageIndex_ = -1;
};

// Four consecutive icons from a base index: normal, hover, pressed, disabled.
class LCBTNIMAGEELEMENT : public LCIMAGEELEMENT {
public:
    enum Look { kNormal, kHover, kPressed, kDisabled };

    LCBTNIMAGEELEMENT() : LCBTNIMAGEELEMENT(LCTYPE_BTNIMAGE) {}
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<LCBTNIMAGEELEMENT>(*this); }

    void SetBaseIndex(int base);
    int GetBaseIndex() const { return base_; }
    // 0 or less: the image list's icon size.
    void SetSize(SIZE size) { size_ = size; }
    void SetEnabled(bool enabled);
    int GetLook() const { return imageIndex_ - base_; }

    bool OnMouseState(int kind) override;
    SIZE GetSize(const LCCONTEXT& context) const override;

protected:
    explicit LCBTNIMAGEELEMENT(int type) : LCIMAGEELEMENT(type) { imageIndex_ = 0; }
    void SetLook(int look) { imageIndex_ = base_ + look; }

private:
    int base_ = 0;
    SIZE size_{};
};

// A check mark of icons: unchecked shows normal (hover while hovered),
// checked shows the pressed icon; a click toggles it.
class LCCHKIMAGEELEMENT : public LCBTNIMAGEELEMENT {
public:
    LCCHKIMAGEELEMENT() : LCBTNIMAGEELEMENT(LCTYPE_CHKIMAGE) {}
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<LCCHKIMAGEELEMENT>(*this); }

    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }

    bool OnMouseState(int kind) override;
    void OnClicked() override;

private:
    bool checked_ = false;
};

// A picture of its own size: greyed, keyed on 0xFF00FF, or drawn (animated).
class LCPICTUREELEMENT : public LCELEMENT {
public:
    LCPICTUREELEMENT() : LCELEMENT(LCTYPE_PICTURE) {}
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<LCPICTUREELEMENT>(*this); }

    void SetPicture(CKelPtr<CKelImage> picture) { picture_ = std::move(picture); }
    void SetGrayscale(bool on) { grayscale_ = on; }
    void SetColourKey(bool on) { colourKey_ = on; }

    SIZE GetSize(const LCCONTEXT& context) const override;
    void Draw(const LCCONTEXT& context, const RECT& cell) const override;

private:
    CKelPtr<CKelImage> picture_;
    bool grayscale_ = false;
    bool colourKey_ = false;
};
