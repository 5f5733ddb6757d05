/*
 * Implements script calls on controls: reading and writing arguments on XmlControlCall, looking up
 * an operation by case-insensitive method name, and the operations every control shares. Find
 * searches the list registered for the control's type in the control type table first, then the
 * common list, so a type's entry wins over a common one of the same name. Methods builds, on first
 * use, the union of all operation names, and Knows tests a name against it. The common operations
 * work on the window handle; Describe gathers name, type, id, rectangle, images, colours and
 * commands for inspection.
 */
#include "ui/XmlControlOps.h"

#include "ui/XmlControlTypes.h"
#include "ui/XmlResolve.h"
#include "ui/XmlWnd.h"
#include "xml/XmlImageInfo.h"
#include "xml/XmlType.h"
#include "xml/XmlTypeNames.inc"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Method names are ASCII, folded inline: the C library's tolower goes
// through the locale, and this runs for every operation a call passes over.
char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

// The same for an operation's own name, read up to its end rather than
// measured first: most names differ in their first letters.
bool SameName(const char* a, std::string_view b)
{
    for (const char c : b) {
        // Fails as soon as a runs out or a letter differs; a must then end exactly where b does.
        if (*a == '\0' || Fold(*a) != Fold(c)) return false;
        ++a;
    }
    return *a == '\0';
}

const XmlControlOp* FindIn(XmlControlOpList list, std::string_view method)
{
    const auto* found = std::find_if(list.begin(), list.end(),
                                     [method](const XmlControlOp& op) { return SameName(op.method, method); });
    // The first match in list order is returned.
    return found == list.end() ? nullptr : found;
}

XmlControlOpList KindOps(int type)
{
    for (const XmlControlType& row : XmlControlTypes()) {
        // The first row with the type decides; a row without scriptOps gives an empty list, as an
        // unknown type does.
        if (row.type == type) return row.scriptOps ? row.scriptOps() : XmlControlOpList{};
    }
    return {};
}

// The common operations work on the window itself, which every control has.

bool Find(XmlWnd& control, XmlControlCall& call)
{
    call.SetPointer(XmlControlArg::kHwnd, control.GetHwnd());
    return true;
}

bool Enable(XmlWnd& control, XmlControlCall& call)
{
    // A missing argument means on; otherwise any nonzero value enables.
    const bool on = !call.Has(XmlControlArg::kEnable) || call.Int(XmlControlArg::kEnable) != 0;
    EnableWindow(control.GetHwnd(), on ? TRUE : FALSE);
    return true;
}

bool Show(XmlWnd& control, XmlControlCall& call)
{
    // As with Enable, no argument shows the window.
    const bool on = !call.Has(XmlControlArg::kShow) || call.Int(XmlControlArg::kShow) != 0;
    ShowWindow(control.GetHwnd(), on ? SW_SHOW : SW_HIDE);
    return true;
}

const char* TypeName(int type)
{
    switch (type) {
// Each entry the type list feeds to this macro becomes a case returning its name as written; types
// outside the list give an empty name.
#define KEL_CTRL_TYPE_NAME(name, value) \
    case value:                         \
        return #name;
        KEL_XML_CTRLTYPE(, , KEL_CTRL_TYPE_NAME)
#undef KEL_CTRL_TYPE_NAME
    default:
        return "";
    }
}

std::string Hex(const char* format, unsigned value)
{
    // 16 bytes hold every format used here: "0x%04X" of a 32-bit value needs at most 11 characters
    // with the terminator.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string CommandText(const _st_XMLCOMMANDINFO& command)
{
    // msg is padded to four hex digits and notify is not: msg 0x111 with notify 0 and no name
    // gives "msg 0x0111 notify 0x0 -> module.action.method".
    return "msg " + Hex("0x%04X", static_cast<unsigned>(command.msg)) + " notify " +
           Hex("0x%X", static_cast<unsigned>(command.notify)) + (command.name.empty() ? "" : " name " + command.name) +
           " -> " + command.module + "." + command.action + "." + command.method;
}

// What an inspector shows of a control: its qualified name, type, id and
// screen rectangle, where it is defined (when known), the images and colours
// of its definition, and the COMMAND entries it fires (its window's entries
// naming it, and its own).
bool Describe(XmlWnd& control, XmlControlCall& call)
{
    namespace A = XmlControlArg;
    const HWND hwnd = control.GetHwnd();
    const XmlDescriptorProperty* property = control.GetProperty();
    call.SetText(A::kName, control.GetName());
    call.SetText(A::kType, TypeName(property ? property->GetType() : 0));
    call.SetInt(A::kId, GetDlgCtrlID(hwnd));
    // Each optional output is written only when Out yields a variant for it.
    if (CKelVariant* rect = call.Out(A::kRect)) {
        RECT screen{};
        GetWindowRect(hwnd, &screen);
        rect->Child("left").SetInt(screen.left);
        rect->Child("top").SetInt(screen.top);
        rect->Child("right").SetInt(screen.right);
        rect->Child("bottom").SetInt(screen.bottom);
    }
    if (!property) return true;
    // Known when the definitions were loaded with diagnostics on.
    if (!property->GetDefinedAt().empty()) call.SetText(A::kDefined, property->GetDefinedAt());
    if (CKelVariant* images = call.Out(A::kImages)) {
        if (!property->GetBgImage().empty()) images->Child("bg").SetString(property->GetBgImage().c_str());
        if (!property->GetBuffer().empty()) images->Child("buffer").SetString(property->GetBuffer().c_str());
    }
    if (CKelVariant* colors = call.Out(A::kColors)) {
        const CKelColorSet& set = property->GetColors();
        for (int i = 0; i < UI_COLOR_COUNT; ++i) {
            const COLORREF c = set[static_cast<size_t>(i)];
            // Written as #RRGGBB: RGB(255, 128, 0) becomes "#FF8000", since COLORREF keeps red in
            // its low byte.
            colors->Child(XmlColorAttribute(i))
                .SetString(Hex("#%06X", GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)).c_str());
        }
    }
    if (CKelVariant* commands = call.Out(A::kCommands)) {
        int count = 0;
        const auto add = [&](const XmlDescriptorProperty& owner, const std::string& named) {
            for (int i = 0; i < owner.GetCommandCount(); ++i) {
                const _st_XMLCOMMANDINFO* command = owner.GetCommand(i);
                if (named.empty() || command->name == named) {
                    // Entries are numbered from 1 in the order they are added: the parent's first,
                    // then the control's own.
                    commands->Child(++count).SetString(CommandText(*command).c_str());
                }
            }
        };
        if (const XmlWnd* parent = control.GetParentXmlWnd(); parent && parent->GetProperty()) {
            const std::string& prefix = parent->GetName();
            const std::string& name = control.GetName();
            // The child's name must be the parent's name, one separator character and a local
            // part: parent "dlg" and control "dlg.ok" give "ok", which is matched against the
            // parent's command names.
            if (name.size() > prefix.size() + 1 && name.compare(0, prefix.size(), prefix) == 0) {
                add(*parent->GetProperty(), name.substr(prefix.size() + 1));
            }
        }
        // An empty name adds every command of the control's own property.
        add(*property, std::string());
    }
    return true;
}

const XmlControlOp kCommon[] = {
    {"Find", Find},
    {"Enable", Enable},
    {"Show", Show},
    {"Describe", Describe},
};

const XmlControlOp kWindowText[] = {
    {"GetText", XmlControlOps::GetWindowText},
    {"SetText", XmlControlOps::SetWindowText},
};

// Only a whole string parses, in any C base; empty text, trailing characters or an out-of-range
// value fail, and errno is cleared first so an earlier error is not read.
bool ParseInt64(const char* text, LONGLONG& value)
{
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 0);
    return errno == 0 && end && *end == '\0';
}

} // namespace

bool XmlControlCall::Int(const char* name, int& value)
{
    LONGLONG wide = 0;
    // Reading through 64 bits lets values outside int's range be rejected, so "3000000000" fails
    // instead of wrapping.
    if (!Int64(name, wide) || wide < INT_MIN || wide > INT_MAX) return false;
    value = static_cast<int>(wide);
    return true;
}

bool XmlControlCall::Int64(const char* name, LONGLONG& value)
{
    CKelVariant* found = Lookup(name);
    if (!found) return false;
    CKelVariant& arg = *found;
    switch (arg.Kind()) {
    case VT_I4:
        // Integer variants are widened and strings parsed; any other kind, such as floating point,
        // fails.
        value = arg.lVal;
        return true;
    case VT_UI4:
        value = arg.ulVal;
        return true;
    case VT_I8:
        value = arg.llVal;
        return true;
    case VT_BSTR:
        return ParseInt64(arg.AsString(), value);
    default:
        return false;
    }
}

bool XmlControlCall::Colour(const char* name, COLORREF& colour)
{
    CKelVariant* found = Lookup(name);
    if (!found) return false;
    CKelVariant& arg = *found;
    if (arg.Kind() == VT_BSTR) {
        // Strings go through the colour parser, which signals failure with CLR_INVALID.
        colour = XmlType::ToColor(arg.AsString());
        return colour != CLR_INVALID;
    }
    LONGLONG rgb = 0;
    // Numbers are taken as 0xRRGGBB and reordered into COLORREF: 0x112233 gives red 0x11, green
    // 0x22 and blue 0x33.
    if (!Int64(name, rgb) || rgb < 0 || rgb > 0xFFFFFF) return false;
    colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return true;
}

void XmlControlCall::SetText(const char* name, const std::string& text)
{
    // Nothing is written when Out gives no variant for the name; the setters below work the same
    // way.
    if (CKelVariant* out = Out(name)) out->SetString(text.c_str());
}

void XmlControlCall::SetInt(const char* name, int value)
{
    if (CKelVariant* out = Out(name)) out->SetInt(value);
}

void XmlControlCall::SetInt64(const char* name, LONGLONG value)
{
    if (CKelVariant* out = Out(name)) out->SetInt64(value);
}

void XmlControlCall::SetPointer(const char* name, const void* pointer)
{
    if (CKelVariant* out = Out(name)) out->SetPointer(pointer);
}

namespace XmlControlOps {

const XmlControlOp* Find(const XmlWnd& control, std::string_view method)
{
    const XmlDescriptorProperty* property = control.GetProperty();
    if (property) {
        // Type operations are searched before the common ones, so a type can replace a common
        // name.
        if (const XmlControlOp* op = FindIn(KindOps(property->GetType()), method)) return op;
    }
    return FindIn(Common(), method);
}

bool Knows(std::string_view method)
{
    const auto& names = Methods();
    return std::any_of(names.begin(), names.end(), [method](const std::string& name) { return SameName(name, method); });
}

const std::vector<std::string>& Methods()
{
    // Built on the first call only; later calls return the same list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        const auto add = [&all](XmlControlOpList list) {
            for (const XmlControlOp& op : list) {
                // Duplicates are dropped by exact, case-sensitive comparison, so names that differ
                // only in case are both kept.
                if (std::none_of(all.begin(), all.end(), [&op](const std::string& name) { return name == op.method; })) {
                    all.emplace_back(op.method);
                }
            }
        };
        add(Common());
        for (const XmlControlType& row : XmlControlTypes()) {
            if (row.scriptOps) add(row.scriptOps());
        }
        return all;
    }();
    return names;
}

XmlControlOpList Common()
{
    return XmlOps(kCommon);
}

XmlControlOpList WindowTextOps()
{
    return XmlOps(kWindowText);
}

bool GetWindowText(XmlWnd& control, XmlControlCall& call)
{
    call.SetText(XmlControlArg::kText, KelWindowText(control.GetHwnd()));
    return true;
}

bool SetWindowText(XmlWnd& control, XmlControlCall& call)
{
    const HWND hwnd = control.GetHwnd();
    // When SetWindowTextA fails, the operation fails without repainting.
    if (!SetWindowTextA(hwnd, call.Text(XmlControlArg::kText).c_str())) return false;
    // Custom-drawn captions and statics over a skin are not repainted by the text change.
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

bool ImageArg(XmlControlCall& call, HWND hwnd, UINT message, CKelPtr<CKelImage>& image)
{
    const std::string name = call.Text(XmlControlArg::kImage);
    image = XmlResolve::Image(name, hwnd, message);
    // An empty name succeeds without any further checks.
    if (name.empty()) return true;
    // A remote image arrives later; a local one is there now or never (with
    // diagnostics on, a missing one would come back as the placeholder).
    if (name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0) return static_cast<bool>(image);
    const XmlImageInfo* info = XmlResolve::ImageInfo(name);
    // The registered full path is checked when the name is known, otherwise the name itself; the
    // file must exist, must not be a directory, and the image must load.
    const DWORD attributes = GetFileAttributesA(info ? info->GetFullPath().c_str() : name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) && image &&
           image->EnsureLoaded();
}

} // namespace XmlControlOps
