#pragma once
#include "action/KelFont.h"
#include "action/KelPtr.h"
#include "action/KelVariant.h"
#include "services/KelImage.h"
#include "ui/XmlDescriptor.h"
#include "wnd/KelWindow.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What every window made from a descriptor shares: the link to its descriptor,
// the child windows the descriptor lists, the common look, the deferred close
// while a modal dialog runs over it and, through its own window procedure on
// top of the window's, the COMMAND entries that turn messages into script
// calls. A window class derives from a window-layer class and from XmlWnd.
class XmlWnd {
public:
    static constexpr const char* kPropName = "PROP_NAME_XMLWND";

    XmlWnd() = default;
    virtual ~XmlWnd();
    XmlWnd(const XmlWnd&) = delete;
    XmlWnd& operator=(const XmlWnd&) = delete;

    // Creates the Windows window and runs the common start-up: 1 on success;
    // a modal dialog returns its end code.
    virtual int Create(HWND parent) = 0;
    // Window region and layered alpha from the property.
    virtual void ApplyRegion();
    // Window region from the background image drawn as a frame; 0 when there
    // is nothing to make it from.
    virtual int RegionFromFrame();
    // The window type's own start-up.
    virtual int OnCreated() { return 1; }
    // After the window's final message: offered to the custom creator, else
    // deleted, unless the release flag is off.
    virtual void OnFinalRelease();
    // Menu items: the menu object holding the item measures it (the popup
    // tracked for this window, else the window's menu bar), then
    // DefWindowProc answers. Other items are not handled here.
    virtual BOOL OnMeasureItem(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);
    virtual BOOL OnDrawItem(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }
    // Whether a notification this window sends its parent reaches the
    // parent's COMMAND entries; every one does unless the window says no.
    virtual bool NotifiesScript(const NMHDR&) const { return true; }
    // Region refresh and re-layout of far-edge children; never consumes.
    virtual BOOL OnSize(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);
    // Deferred while a modal child dialog runs.
    virtual BOOL OnClose(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);
    // The children a COMMAND call gains for a notification this control sent
    // its parent (WM_COMMAND or WM_NOTIFY, as the parent got it).
    virtual void DescribeEvent(UINT, WPARAM, LPARAM, CKelVariant&) const {}
    // The script's answer to such a notification, handed back to the control
    // while the notification is still being sent.
    virtual void TakeAnswer(UINT, WPARAM, LPARAM, CKelVariant&) {}

    // Registers the window under the descriptor's qualified name.
    void SetDescriptor(const CKelPtr<XmlDescriptor>& descriptor);
    const CKelPtr<XmlDescriptor>& GetDescriptor() const { return descriptor_; }
    void SetUserData(const CKelVariant* data);
    const CKelVariant& GetUserData() const { return userData_; }
    XmlDescriptorProperty* GetProperty() const;
    const std::string& GetName() const;

    XmlWnd* GetParentXmlWnd() const { return parent_; }
    void SetParentXmlWnd(XmlWnd* parent) { parent_ = parent; }
    const std::vector<XmlWnd*>& GetChildren() const { return children_; }
    void AddChild(XmlWnd* child);
    void RemoveChild(XmlWnd* child);
    // A window object without a window (a successful Create that made none)
    // is kept by the window that creates it, which frees it when its own
    // window goes; false when there is no such window.
    bool AdoptWindowless(XmlWnd* child);
    // The child named "<this window's name>.<name>", or null.
    XmlWnd* FindChild(const std::string& name) const;

    // WM_CLOSE posted; the window counts as closing until the close arrives,
    // so a close by name passes on to another window of the name.
    void PostClose();
    bool IsClosePosted() const { return closePosted_; }

    void AddModalChild(HWND hwnd);
    // Performs a pending close once no modal child runs any more.
    void RemoveModalChild(HWND hwnd);

    CKelWindow* AsWnd() const;
    HWND GetHwnd() const;
    HFONT GetFontHandle() const { return font_ ? font_->Handle() : nullptr; }
    bool IsSubclassed() const { return previousProc_ != nullptr; }

    // The XmlWnd a subclassed window belongs to, or null.
    static XmlWnd* FromHwnd(HWND hwnd);
    // The XmlWnd of a registered window object, or null.
    static XmlWnd* FromObject(CKelObject* object);

    // The window that creates this one: the parent field once set, before that
    // (during creation) the parent descriptor's window.
    XmlWnd* CreatingParent() const;

protected:
    // The window of the parent descriptor when there is one, else given.
    HWND ParentFor(HWND given) const;
    // The background buffer rule: for "#PARENT" the piece of the parent's
    // background image under the window (moved to bufferx, buffery when both
    // are 0 or more); for an image name (registered or a path) the image, from
    // bufferx, buffery when given; empty for "#SELF" and when there is nothing
    // to cut.
    CKelPtr<CKelImage> BufferImage() const;
    // The buttons' own forms of the buffer rule: "#SELF" gives the key colour
    // (the button paints on its parent's pixels), a value that converts as a
    // colour and names no registered image gives that colour; none otherwise.
    std::optional<COLORREF> BufferColour() const;
    // Font, children, subclassing, topmost child, OnCreated; 0 on failure.
    int StartUp();
    void SetReleaseFlag(bool on) { release_ = on; }
    // Offers the object to the custom creator; deletes it when not taken.
    void ReleaseObject();

private:
    static LRESULT CALLBACK RouteProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    void FireCommands(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    // The children every matched entry's call gains: the pointer of a mouse
    // event and what the notifying control says of its notification.
    static void DescribeEventOf(HWND hwnd, HWND source, UINT msg, WPARAM wparam, LPARAM lparam, CKelVariant& details);
    bool Matches(const _st_XMLCOMMANDINFO& command, UINT msg, UINT id, UINT notify) const;
    BOOL Subclass();
    void Unsubclass();
    // REGION rectangles or frame; false when the image has neither.
    bool RegionFromImageInfo();
    void CreateChildren();
    // Windowless children never get a final message: their parent frees them
    // when its window goes.
    void ReleaseWindowless();

    mutable CKelWindow* window_ = nullptr;
    XmlWnd* parent_ = nullptr;
    WNDPROC previousProc_ = nullptr;
    CKelPtr<CKelFont> font_;
    std::vector<XmlWnd*> children_;
    std::vector<std::unique_ptr<XmlWnd>> windowless_;
    CKelPtr<XmlDescriptor> descriptor_;
    CKelVariant userData_;
    bool release_ = true;
    std::vector<HWND> modalChildren_;
    bool closePending_ = false;
    bool closePosted_ = false;
};

// Joins a window-layer class and XmlWnd for a window class whose descriptors
// carry a Property: the property as its own type, checked once, and the one
// way a control's window is made. The window's final release goes through
// OnFinalRelease, run by the layer once no handler of the window runs.
template <class Base, class Property = XmlDescriptorProperty>
class XmlWndT : public Base, public XmlWnd {
public:
    // Null when the descriptor is of another type.
    const Property* TypedProperty() const
    {
        if (!typed_) typed_ = dynamic_cast<const Property*>(GetProperty());
        return typed_;
    }

protected:
    // Only after Create has found the property of the right type: every
    // window class's Create checks it before the window exists, so no message
    // reaches the window without it.
    const Property& Prop() const { return *TypedProperty(); }

    // A child control: the parent rule, ChildRect, make(property, rect, parent,
    // id) creating the window, its region, then the common start-up. 0 when
    // the property is of another type or make fails.
    template <class Make>
    int CreateChild(HWND parent, Make&& make)
    {
        const Property* property = TypedProperty();
        if (!property) return 0;
        parent = ParentFor(parent);
        if (!make(*property, property->ChildRect(parent), parent, static_cast<UINT>(property->GetID()))) return 0;
        ApplyRegion();
        return StartUp();
    }

    void PostNcDestroy() override { OnFinalRelease(); }

private:
    mutable const Property* typed_ = nullptr;
};
