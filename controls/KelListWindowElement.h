#pragma once
#include "controls/KelListElement.h"
#include "wnd/KelWindow.h"

#include <windows.h>

class CKelComboBox;

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

// The child windows of list window elements. Copies of an element share one
// child through a shared owner, so any number of copies can live; the last
// one to go destroys the child. The registry tells whether a window is such a
// child and how many elements hold it.
class CKelWindowElementMgr {
public:
    static CKelWindowElementMgr& Instance();

    // Takes a created child over; its entry goes when the last holder lets go.
    std::shared_ptr<CKelWindow> Adopt(std::unique_ptr<CKelWindow> child);
    bool IsElementWindow(HWND hwnd) const { return children_.count(hwnd) != 0; }
    // How many elements hold the child; 0 for other windows.
    long UseCount(HWND hwnd) const;

private:
    std::unordered_map<HWND, std::weak_ptr<CKelWindow>> children_;
};

// An element hosting a real child window of the list. Without a child of its
// own when added, the list makes one; copies share it.
class LCWINDOWELEMENT : public LCELEMENT {
public:
    // The class of the plain window element's empty child.
    static constexpr const char* kClassName = "WindowElement";

    LCWINDOWELEMENT() : LCWINDOWELEMENT(LCTYPE_WINDOW) {}
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<LCWINDOWELEMENT>(*this); }

    void SetSize(SIZE size) { size_ = size; }
    // Makes the child (hidden) under parent with the control ID; false when
    // it cannot be made. A child made before is kept.
    bool CreateChild(HWND parent, UINT id) override;
    HWND GetChild() const override { return child_ ? child_->GetSafeHwnd() : nullptr; }

    bool HasWindow() const override;
    SIZE GetSize(const LCCONTEXT&) const override { return size_; }
    void Draw(const LCCONTEXT&, const RECT&) const override {}
    // Shows and moves the child when its rectangle lies wholly inside clip.
    bool Place(const RECT* cell, const RECT* clip) override;

protected:
    explicit LCWINDOWELEMENT(int type) : LCELEMENT(type) {}
    // The type's own child window, created hidden at rect.
    virtual std::unique_ptr<CKelWindow> MakeWindow(HWND parent, UINT id, const RECT& rect);

private:
    SIZE size_{};
    std::shared_ptr<CKelWindow> child_;
};

// What the check box and button elements share: a skinned BUTTON child.
class LCBUTTONBASEELEMENT : public LCWINDOWELEMENT {
public:
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    // The button's four-frame state image, if any.
    void SetStateImage(CKelPtr<CKelImage> image) { image_ = std::move(image); }

protected:
    LCBUTTONBASEELEMENT(int type, DWORD style) : LCWINDOWELEMENT(type), style_(style) {}
    std::unique_ptr<CKelWindow> MakeWindow(HWND parent, UINT id, const RECT& rect) override;

private:
    DWORD style_;
    std::string caption_;
    CKelPtr<CKelImage> image_;
};

class LCCHECKBOXELEMENT : public LCBUTTONBASEELEMENT {
public:
    LCCHECKBOXELEMENT() : LCBUTTONBASEELEMENT(LCTYPE_CHECKBOX, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX) {}
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<LCCHECKBOXELEMENT>(*this); }
};

class LCBUTTONELEMENT : public LCBUTTONBASEELEMENT {
public:
    LCBUTTONELEMENT() : LCBUTTONBASEELEMENT(LCTYPE_BUTTON, WS_CHILD | WS_TABSTOP) {}
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<LCBUTTONELEMENT>(*this); }
};

// A skinned combo box child (a drop-down list). The setup, when given, fills
// the combo box once it is made: images, colours, items.
class LCCOMBOBOXELEMENT : public LCWINDOWELEMENT {
public:
    static constexpr DWORD kStyle = WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    using Setup = std::function<void(CKelComboBox&)>;

    LCCOMBOBOXELEMENT() : LCWINDOWELEMENT(LCTYPE_COMBOBOX) {}
    std::unique_ptr<LCELEMENT> Clone() const override { return std::make_unique<LCCOMBOBOXELEMENT>(*this); }

    void SetSetup(Setup setup) { setup_ = std::move(setup); }

protected:
    std::unique_ptr<CKelWindow> MakeWindow(HWND parent, UINT id, const RECT& rect) override;

private:
    Setup setup_;
};
