#pragma once
#include "action/KelObject.h"
#include "action/KelPtr.h"
#include "services/KelColorSet.h"
#include "ui/XmlCommandInfo.h"
#include "xml/XmlObjectPool.h"

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class XmlDescriptor;
class XmlElement;

// Which COORD values carry the far-edge mark '#'.
struct XmlFarEdgeMarks {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;

    bool Any() const { return x || y || cx || cy; }
};

// The values every CONTAINER and CONTROL element shares.
// The COLORS attribute of colour index (UI_COLOR_*): "face3d", "window"...
const char* XmlColorAttribute(int index);

class XmlDescriptorProperty : public XmlPooled {
public:
    XmlDescriptorProperty();
    virtual ~XmlDescriptorProperty() = default;
    XmlDescriptorProperty(const XmlDescriptorProperty&) = delete;
    XmlDescriptorProperty& operator=(const XmlDescriptorProperty&) = delete;

    // The system colours a property starts from and the configured default
    // font a FONT element starts from are read once and kept until forgotten:
    // asking the system and the configuration per element is slow. A GUI_INFO
    // walk forgets them when it starts and after a nested section (which may
    // change the configuration).
    static void ForgetLoadDefaults();
    static CKelColorSet SystemColors();
    static const LOGFONTA& DefaultFont();

    int GetDepth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }
    XmlDescriptor* GetParent() const { return parent_; }
    void SetParent(XmlDescriptor* parent) { parent_ = parent; }
    int GetID() const { return id_; }
    const std::string& GetName() const { return name_; }
    // Qualifies name with the parent's qualified name ("%s.%s") and takes the
    // id of the qualified name from the ID generator.
    void SetName(const char* name);

    const std::string& GetCaption() const { return caption_; }
    void SetCaption(std::string_view caption) { caption_.assign(caption); }
    const std::string& GetToolTip() const { return Rare().tooltip; }
    void SetToolTip(std::string_view tooltip) { SetRare(&RareTexts::tooltip, tooltip); }
    const std::string& GetBgImage() const { return bgImage_; }
    void SetBgImage(std::string_view image) { bgImage_.assign(image); }
    const std::string& GetCustomWnd() const { return Rare().customWnd; }
    void SetCustomWnd(std::string_view name) { SetRare(&RareTexts::customWnd, name); }
    const std::string& GetIcon() const { return Rare().icon; }
    void SetIcon(std::string_view icon) { SetRare(&RareTexts::icon, icon); }
    // "file:line" of the definition, kept only while diagnostics are on.
    const std::string& GetDefinedAt() const { return Rare().definedAt; }
    void SetDefinedAt(std::string_view place) { SetRare(&RareTexts::definedAt, place); }
    DWORD GetStyle() const { return style_; }
    void SetStyle(DWORD style) { style_ = style; }
    DWORD GetExStyle() const { return exStyle_; }
    void SetExStyle(DWORD exStyle) { exStyle_ = exStyle; }
    int GetType() const { return type_; }
    void SetType(int type) { type_ = type; }
    DWORD GetAlign() const { return align_; }
    void SetAlign(DWORD align) { align_ = align; }
    int GetFrame() const { return frame_; }
    void SetFrame(int frame) { frame_ = frame; }
    int GetRegion() const { return region_; }
    void SetRegion(int region) { region_ = region; }
    const RECT& GetRect() const { return rect_; }
    void SetRect(const RECT& rect) { rect_ = rect; }
    const XmlFarEdgeMarks& GetMarks() const { return marks_; }
    void SetMarks(const XmlFarEdgeMarks& marks) { marks_ = marks; }
    int GetBufferX() const { return bufferX_; }
    void SetBufferX(int x) { bufferX_ = x; }
    int GetBufferY() const { return bufferY_; }
    void SetBufferY(int y) { bufferY_ = y; }
    DWORD GetBkMode() const { return bkMode_; }
    void SetBkMode(DWORD mode) { bkMode_ = mode; }
    BYTE GetAlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlend(BYTE alpha) { alphaBlend_ = alpha; }
    const std::string& GetBuffer() const { return buffer_; }
    void SetBuffer(std::string_view buffer) { buffer_.assign(buffer); }

    // A copy of the font; a property that never saw FONT gets the configured
    // default first.
    LOGFONTA GetFont() const;
    bool HasFont() const { return font_ != nullptr; }
    void SetFont(const LOGFONTA& font);
    // The LOGFONT of face and size (points); null or empty ones take the
    // configured default face and size.
    static LOGFONTA MakeFont(const char* face, const char* size);

    bool HasBgColor() const { return bgColor_.has_value(); }
    COLORREF GetBgColor() const { return bgColor_.value_or(CLR_INVALID); }
    void SetBgColor(COLORREF color) { bgColor_ = color; }

    const CKelColorSet& GetColors() const { return *colors_; }
    COLORREF GetColor(KelColor which) const { return (*colors_)[which]; }
    void SetColors(const CKelColorSet& colors);

    int GetCommandCount() const { return static_cast<int>(commands_.size()); }
    // Null for an index outside 0..count-1.
    const _st_XMLCOMMANDINFO* GetCommand(int index) const;
    void AddCommand(std::unique_ptr<_st_XMLCOMMANDINFO> command);

    // rect inside parentClient with the marked values counted from the far edges.
    static RECT MarkedRect(const RECT& rect, const XmlFarEdgeMarks& marks, SIZE parentClient);
    // The rectangle of a control inside parentClient (the parent's client
    // size), after alignment or far-edge marks.
    RECT ChildRectIn(SIZE parentClient) const;
    // The rectangle of a top-level window: alignReference is the parent's
    // window rectangle or the screen, anchorClient the parent's client size
    // or the screen size.
    RECT TopLevelRectIn(const RECT& alignReference, SIZE anchorClient) const;
    // Without a parent window the stored rectangle.
    RECT ChildRect(HWND parent) const;
    RECT TopLevelRect(HWND parent) const;

private:
    // The shared copy of SystemColors().
    static const CKelColorSet* SharedSystemColors();

    // Texts few definitions give: the others carry a null pointer instead.
    struct RareTexts : XmlPooled {
        std::string tooltip;
        std::string customWnd;
        std::string icon;
        std::string definedAt;
    };
    // Empty texts when none was given.
    const RareTexts& Rare() const;
    void SetRare(std::string RareTexts::*field, std::string_view text);

    int depth_ = 0;
    XmlDescriptor* parent_ = nullptr;
    int id_ = 0;
    std::string name_;
    std::string caption_;
    std::string bgImage_;
    std::unique_ptr<RareTexts> rare_;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    int type_ = 0;
    DWORD align_ = 0;
    int frame_ = 0;
    int region_ = 0;
    RECT rect_{};
    XmlFarEdgeMarks marks_;
    int bufferX_ = -1;
    int bufferY_ = -1;
    DWORD bkMode_ = TRANSPARENT;
    BYTE alphaBlend_ = 0;
    std::string buffer_;
    // Fonts and colour sets repeat across definitions: shared copies.
    mutable const LOGFONTA* font_ = nullptr;
    std::optional<COLORREF> bgColor_;
    const CKelColorSet* colors_;
    using Command = std::unique_ptr<_st_XMLCOMMANDINFO>;
    std::vector<Command, XmlPoolAllocator<Command>> commands_;
};

// Parses the sub-elements of one descriptor's element into its property (which
// it does not own).
class XmlDescriptorLoader : public XmlPooled {
public:
    XmlDescriptorLoader() = default;
    virtual ~XmlDescriptorLoader() = default;
    XmlDescriptorLoader(const XmlDescriptorLoader&) = delete;
    XmlDescriptorLoader& operator=(const XmlDescriptorLoader&) = delete;

    // 1 when a handler recognised and consumed the element.
    virtual int Load(const XmlElement& element) = 0;

    void SetProperty(XmlDescriptorProperty* property) { property_ = property; }
    XmlDescriptorProperty* GetProperty() const { return property_; }

    // The handlers every CONTAINER and CONTROL shares.
    int ParseCoord(const XmlElement& element);
    int ParseFont(const XmlElement& element);
    int ParseBg(const XmlElement& element);
    int ParseColors(const XmlElement& element);
    int ParseCommand(const XmlElement& element);

    // COORD-like rectangle with far-edge marks.
    static RECT ReadRect(const XmlElement& element, XmlFarEdgeMarks* marks);
    // FONT attributes over base: only those given change it.
    static LOGFONTA ReadFont(const XmlElement& element, LOGFONTA base);
    // A whole FONT: what it leaves out is the configured default.
    static LOGFONTA ReadWholeFont(const XmlElement& element);
    static CKelColorSet ReadColors(const XmlElement& element);

protected:
    // The attributes CONTAINER and CONTROL share.
    void ParseWindowAttributes(const XmlElement& element);

    template <class Property>
    Property& Prop() const
    {
        return *static_cast<Property*>(property_);
    }

private:
    XmlDescriptorProperty* property_ = nullptr;
};

// One CONTAINER or CONTROL element: its loader, its parsed property, the
// window class made from it and its child descriptors.
class XmlDescriptor : public XmlPooled {
public:
    XmlDescriptor() = default;
    virtual ~XmlDescriptor() = default;
    XmlDescriptor(const XmlDescriptor&) = delete;
    XmlDescriptor& operator=(const XmlDescriptor&) = delete;

    // A new window object of the window class; null while the class is not
    // built.
    virtual CKelObject* CreateWndObject() const;
    // copy = 1: shares this one's loader and property and copies the window
    // and window class; otherwise a fresh descriptor with its own loader and
    // property and the same window class.
    virtual CKelPtr<XmlDescriptor> NewInstance(int copy) const = 0;

    bool IsClosed() const { return closed_ != 0; }
    void SetClosed(bool closed) { closed_ = closed ? 1 : 0; }
    CKelObject* GetWindow() const { return window_; }
    void SetWindow(CKelObject* window) { window_ = window; }
    const CKelRuntimeClass* GetWindowClass() const { return windowClass_; }
    // The control-type table gives each prototype its window class; new
    // instances take it over.
    void SetWindowClass(const CKelRuntimeClass* windowClass) { windowClass_ = windowClass; }
    using Children = std::vector<XmlDescriptor*, XmlPoolAllocator<XmlDescriptor*>>;
    const Children& GetChildren() const { return children_; }
    // Appends child and makes this its parent.
    void AddChild(XmlDescriptor* child);

    const CKelPtr<XmlDescriptorLoader>& GetLoader() const { return loader_; }
    const CKelPtr<XmlDescriptorProperty>& GetProperty() const { return property_; }
    // Hands element to the loader.
    int Load(const XmlElement& element) const { return loader_ ? loader_->Load(element) : 0; }

protected:
    void Attach(const CKelRuntimeClass* windowClass, XmlDescriptorProperty* property,
                XmlDescriptorLoader* loader);
    // The copy of NewInstance(1): same loader, property, window and class.
    void ShareWith(const XmlDescriptor& other);

private:
    int closed_ = 0;
    CKelObject* window_ = nullptr;
    const CKelRuntimeClass* windowClass_ = nullptr;
    Children children_;
    CKelPtr<XmlDescriptorLoader> loader_;
    CKelPtr<XmlDescriptorProperty> property_;
};

// The concrete descriptor of one type: makes its own property and loader.
template <class Self, class Base, class Loader, class Property>
class XmlDescriptorT : public Base {
public:
    XmlDescriptorT() { this->Attach(nullptr, new Property(), new Loader()); }

    CKelPtr<XmlDescriptor> NewInstance(int copy) const override
    {
        CKelPtr<XmlDescriptor> made(new Self());
        if (copy == 1) {
            static_cast<Self*>(made.Get())->ShareWith(*this);
        } else {
            made->SetWindowClass(this->GetWindowClass());
        }
        return made;
    }

    Property& Prop() const { return *static_cast<Property*>(this->GetProperty().Get()); }
};
