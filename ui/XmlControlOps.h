#pragma once
#include "action/KelPtr.h"
#include "action/KelVariant.h"
#include "services/KelImage.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class XmlWnd;

// What scripts may do to a control once its window is open. Each window
// class lists the operations it serves (an operation reads its arguments from
// the call and writes its answers into it); the control types table joins
// them to their CTRL_TYPE, and the common operations serve every control.
// The script element finds the control, looks its operation up here once and
// runs it: a kind without the operation, or an operation that fails, changes
// nothing and answers false.

// The names of the arguments and results, one place for the element, the
// window classes and the reference.
namespace XmlControlArg {
inline constexpr const char* kHwnd = "hwnd";
inline constexpr const char* kWindow = "window";
inline constexpr const char* kWnd = "wnd";
inline constexpr const char* kControl = "control";
inline constexpr const char* kText = "text";
inline constexpr const char* kValue = "value";
inline constexpr const char* kMin = "min";
inline constexpr const char* kMax = "max";
inline constexpr const char* kEnable = "enable";
inline constexpr const char* kShow = "show";
inline constexpr const char* kImage = "image";
inline constexpr const char* kIndex = "index";
inline constexpr const char* kRow = "row";
inline constexpr const char* kColumn = "column";
inline constexpr const char* kCells = "cells";
inline constexpr const char* kCell = "cell";
inline constexpr const char* kData = "data";
inline constexpr const char* kCount = "count";
inline constexpr const char* kItem = "item";
inline constexpr const char* kContent = "content";
inline constexpr const char* kId = "id";
inline constexpr const char* kTextColor = "textcolor";
inline constexpr const char* kBgColor = "bgcolor";
inline constexpr const char* kTimeout = "timeout";
inline constexpr const char* kCommand = "command";
inline constexpr const char* kLayers = "layers";
inline constexpr const char* kUrl = "url";
// Children a COMMAND call gains for the event that fired it, and its answer.
inline constexpr const char* kX = "x";
inline constexpr const char* kY = "y";
inline constexpr const char* kScreenX = "screenx";
inline constexpr const char* kScreenY = "screeny";
inline constexpr const char* kSubItem = "subitem";
inline constexpr const char* kLink = "link";
inline constexpr const char* kMessage = "message";
inline constexpr const char* kSelection = "selection";
inline constexpr const char* kCancel = "cancel";
// What "Describe" says of a control.
inline constexpr const char* kName = "name";
inline constexpr const char* kType = "type";
inline constexpr const char* kRect = "rect";
inline constexpr const char* kImages = "images";
inline constexpr const char* kColors = "colors";
inline constexpr const char* kCommands = "commands";
inline constexpr const char* kDefined = "defined";
} // namespace XmlControlArg

// One call of an operation: the script's argument (empty children read as 0
// or "") and its result, which may be absent. Names are the XmlControlArg
// constants: an operation asks whether an argument is there and then for its
// value, and the last name's child is remembered by the name's address.
class XmlControlCall {
public:
    XmlControlCall(CKelVariant& in, CKelVariant* out) : in_(in), out_(out) {}

    bool Has(const char* name) const { return Lookup(name) != nullptr; }
    CKelVariant& Arg(const char* name)
    {
        if (CKelVariant* found = Lookup(name)) return *found;
        // Made now: what is remembered may be of the same name.
        lastName_ = nullptr;
        return in_.Child(name);
    }
    std::string Text(const char* name)
    {
        CKelVariant* arg = Lookup(name);
        return arg ? arg->AsString() : std::string();
    }
    int Int(const char* name)
    {
        CKelVariant* arg = Lookup(name);
        return arg ? arg->AsInt() : 0;
    }
    // An integer argument that must be there.
    bool Int(const char* name, int& value);
    // A 64-bit integer from any integer kind or a decimal text.
    bool Int64(const char* name, LONGLONG& value);
    // A colour: an integer 0xRRGGBB, or a text the window definitions accept.
    bool Colour(const char* name, COLORREF& colour);

    // The result's child name; nothing when there is no result.
    CKelVariant* Out(const char* name) { return out_ ? &out_->Child(name) : nullptr; }
    void SetText(const char* name, const std::string& text);
    void SetInt(const char* name, int value);
    void SetInt64(const char* name, LONGLONG value);
    void SetPointer(const char* name, const void* pointer);

private:
    CKelVariant* Lookup(const char* name) const
    {
        if (name != lastName_) {
            last_ = in_.Find(name);
            lastName_ = name;
        }
        return last_;
    }

    CKelVariant& in_;
    CKelVariant* out_;
    mutable const char* lastName_ = nullptr;
    mutable CKelVariant* last_ = nullptr;
};

struct XmlControlOp {
    const char* method;
    bool (*run)(XmlWnd& control, XmlControlCall& call);
};

struct XmlControlOpList {
    const XmlControlOp* ops = nullptr;
    std::size_t count = 0;

    const XmlControlOp* begin() const { return ops; }
    const XmlControlOp* end() const { return ops + count; }
};

template <std::size_t N>
constexpr XmlControlOpList XmlOps(const XmlControlOp (&ops)[N])
{
    return {ops, N};
}

// An operation of a window class: runs fn on the control as that class, and
// fails for any other (a custom creator may have made another class).
template <class Window, bool (*Fn)(Window&, XmlControlCall&)>
bool XmlOpOf(XmlWnd& control, XmlControlCall& call)
{
    Window* window = nullptr;
    // The window class itself is known by its type's address, without the
    // walk through the bases a cast takes.
    if constexpr (std::is_base_of_v<XmlWnd, Window>) {
        if (&typeid(control) == &typeid(Window)) window = static_cast<Window*>(&control);
    }
    if (!window) window = dynamic_cast<Window*>(&control);
    return window && Fn(*window, call);
}

template <class Window>
Window& XmlOpWindow(bool (*)(Window&, XmlControlCall&));

// The row of an operation written for one class (its first parameter's):
// XmlOp<SetValue>("SetValue").
template <auto Fn>
constexpr XmlControlOp XmlOp(const char* method)
{
    using Window = std::remove_reference_t<decltype(XmlOpWindow(Fn))>;
    return {method, XmlOpOf<Window, Fn>};
}

namespace XmlControlOps {
// The operation method (any letter case) of the control's kind, else the
// common one; null when neither serves it.
const XmlControlOp* Find(const XmlWnd& control, std::string_view method);
// Whether any kind serves method.
bool Knows(std::string_view method);
// Every method name, once each, in a stable order (the reference lists them).
const std::vector<std::string>& Methods();
// The common operations: "Find", "Enable", "Show", "Describe".
XmlControlOpList Common();
// "GetText" and "SetText" of the window's own text, for the kinds whose text
// it is (captions, statics, links, edits, buttons).
XmlControlOpList WindowTextOps();
bool GetWindowText(XmlWnd& control, XmlControlCall& call);
bool SetWindowText(XmlWnd& control, XmlControlCall& call);
// The "image" argument as the controls load images (a registered name or a
// path; a remote one tells hwnd with message when it arrives). False when a
// name is given and names nothing loadable; an empty name gives no image.
bool ImageArg(XmlControlCall& call, HWND hwnd, UINT message, CKelPtr<CKelImage>& image);
} // namespace XmlControlOps
