/*
 * Reads CONTAINER and CONTROL elements into properties and places their windows. A descriptor
 * attaches a property and a loader that points at it. ParseCoord, ParseFont, ParseBg, ParseColors
 * and ParseCommand each check one element name, return 0 so another handler can try, and otherwise
 * write the attributes into the property. Fonts and colour sets are kept as shared copies from
 * XmlSharedValue. They start from system colours and a configured default font, which are read
 * once into a static cache and kept until ForgetLoadDefaults clears it. At window time, ChildRect
 * and TopLevelRect turn the stored COORD rectangle into a real one through alignment flags or
 * far-edge marks.
 */
#include "ui/XmlDescriptor.h"

#include "ui/XmlSharedValue.h"
#include "xml/XmlConfigSystem.h"
#include "xml/XmlElement.h"
#include "xml/XmlIDGenerator.h"
#include "xml/XmlType.h"

namespace {

struct ColorName {
    const char* attribute;
    int systemColor;
};

// Indexed in UI_COLOR_* order, so entry i names slot i of a CKelColorSet; SharedSystemColors,
// ReadColors and XmlColorAttribute all depend on that order. Some slots read the same system
// colour, such as face3d and btnface.
constexpr ColorName kColors[UI_COLOR_COUNT] = {
    {"face3d", COLOR_BTNFACE},          {"light3d", COLOR_3DLIGHT},
    {"highlight3d", COLOR_BTNHIGHLIGHT}, {"shadow3d", COLOR_BTNSHADOW},
    {"dkshadow3d", COLOR_3DDKSHADOW},   {"menu", COLOR_MENU},
    {"menutext", COLOR_MENUTEXT},       {"window", COLOR_WINDOW},
    {"text", COLOR_WINDOWTEXT},         {"graytext", COLOR_GRAYTEXT},
    {"highlight", COLOR_HIGHLIGHT},     {"highlighttext", COLOR_HIGHLIGHTTEXT},
    {"btnhighlight", COLOR_BTNHIGHLIGHT}, {"btnshadow", COLOR_BTNSHADOW},
    {"btnface", COLOR_BTNFACE},         {"activate", COLOR_ACTIVECAPTION},
    {"focus", COLOR_WINDOW},            {"hover", COLOR_ACTIVECAPTION},
    {"track", COLOR_WINDOW},
};

// What ForgetLoadDefaults forgets; each part is read on first use.
struct LoadDefaults {
    const CKelColorSet* colors = nullptr;
    std::optional<LOGFONTA> font;
};

// A function-local static that holds a null colour pointer and an empty font until first use.
// ForgetLoadDefaults resets it by assigning a fresh LoadDefaults.
LoadDefaults& CachedLoadDefaults()
{
    static LoadDefaults defaults;
    return defaults;
}

// Attribute texts are short and every definition has several: measured
// inline, not by a call into the C library per text, and copied once, into
// the property.
std::string_view TextOf(const char* text)
{
    if (!text) return {};
    std::size_t size = 0;
    while (text[size]) ++size;
    return {text, size};
}

// The number at the start of a COORD value and whether a '#' follows it.
int ReadMarked(const char* text, int& mark)
{
    // mark becomes 1 when a '#' appears anywhere in the text, and the loop stops at the first one;
    // a null text leaves it 0. The number comes from XmlType::ToInt on the whole text.
    mark = 0;
    for (const char* c = text; c && *c && !mark; ++c) mark = *c == '#' ? 1 : 0;
    return XmlType::ToInt(text);
}

// Horizontal or vertical placement of size inside extent by the align flags.
bool AlignAxis(DWORD align, DWORD centerFlag, DWORD farFlag, DWORD nearFlag, LONG extent, LONG size, LONG& pos)
{
    // Centre wins over far, and far over near, when several flags are set. Example: extent 800 and
    // size 200 give pos 300 with the centre flag, and 600 with the far flag.
    if (align & centerFlag) {
        pos = (extent - size) / 2;
    } else if (align & farFlag) {
        pos = extent - size;
    } else if (align & nearFlag) {
        pos = 0;
    } else {
        // With no flag for this axis, pos keeps the stored coordinate, and the false result tells
        // callers not to add an offset.
        return false;
    }
    return true;
}

// Fonts are sized for 96 pixels per inch whatever the display says.
LONG HeightOfPoints(int points)
{
    // A negative height asks GDI for the character height rather than the cell height. 9 points
    // gives -MulDiv(9, 96, 72) = -12 pixels.
    return -MulDiv(points, 96, 72);
}

constexpr DWORD kHAlignLeft = 1, kHAlignCenter = 2, kHAlignRight = 4;
constexpr DWORD kVAlignTop = 8, kVAlignCenter = 16, kVAlignBottom = 32;

} // namespace

const char* XmlColorAttribute(int index)
{
    // An index outside 0..UI_COLOR_COUNT-1 gets an empty text instead of a read past kColors.
    return index >= 0 && index < UI_COLOR_COUNT ? kColors[index].attribute : "";
}

// Every property starts with the shared system colours, so GetColors and GetColor have a set to
// read before any COLORS element.
XmlDescriptorProperty::XmlDescriptorProperty() : colors_(SharedSystemColors()) {}

void XmlDescriptorProperty::ForgetLoadDefaults()
{
    // Clears both cached parts, so the next SystemColors or DefaultFont call reads the system and
    // the configuration again. Properties already built keep the colour pointer they took at
    // construction.
    CachedLoadDefaults() = LoadDefaults();
}

CKelColorSet XmlDescriptorProperty::SystemColors()
{
    return *SharedSystemColors();
}

const CKelColorSet* XmlDescriptorProperty::SharedSystemColors()
{
    const CKelColorSet*& colors = CachedLoadDefaults().colors;
    // On first use after a reset, reads each slot's system colour and stores the set through
    // XmlSharedValue. The pointer it returns is cached and given to every property made until the
    // next reset.
    if (!colors) {
        CKelColorSet read;
        for (int i = 0; i < UI_COLOR_COUNT; ++i) read[i] = GetSysColor(kColors[i].systemColor);
        colors = XmlSharedValue<CKelColorSet>::Keep(read);
    }
    return colors;
}

const LOGFONTA& XmlDescriptorProperty::DefaultFont()
{
    std::optional<LOGFONTA>& font = CachedLoadDefaults().font;
    if (!font) font = MakeFont(nullptr, nullptr);
    return *font;
}

void XmlDescriptorProperty::SetName(const char* name)
{
    // Put together in place: every definition is named, and temporaries
    // would copy the parent's name twice over.
    const XmlDescriptorProperty* parent = parent_ ? parent_->GetProperty().Get() : nullptr;
    // parent_ must be set before this runs, as AddChild does; a parent set later does not rename.
    // Example: parent main and name ok give main.ok, and with no parent the name is just ok.
    if (parent) {
        name_.assign(parent->GetName()).push_back('.');
    } else {
        name_.clear();
    }
    if (name) name_.append(name);
    id_ = static_cast<int>(XmlIDGenerator::Instance()->CreateID(name_.c_str()));
}

const XmlDescriptorProperty::RareTexts& XmlDescriptorProperty::Rare() const
{
    static const RareTexts none;
    return rare_ ? *rare_ : none;
}

void XmlDescriptorProperty::SetRare(std::string RareTexts::*field, std::string_view text)
{
    // An empty text on a property without rare texts allocates nothing. Once the set exists, an
    // empty text does clear the field.
    if (!rare_) {
        if (text.empty()) return;
        rare_ = std::make_unique<RareTexts>();
    }
    ((*rare_).*field).assign(text);
}

LOGFONTA XmlDescriptorProperty::GetFont() const
{
    // Fills the mutable shared pointer on first read, with the configured default from MakeFont,
    // and returns a copy.
    if (!font_) font_ = XmlSharedValue<LOGFONTA>::Keep(MakeFont(nullptr, nullptr));
    return *font_;
}

void XmlDescriptorProperty::SetFont(const LOGFONTA& font)
{
    font_ = XmlSharedValue<LOGFONTA>::Keep(font);
}

void XmlDescriptorProperty::SetColors(const CKelColorSet& colors)
{
    colors_ = XmlSharedValue<CKelColorSet>::Keep(colors);
}

LOGFONTA XmlDescriptorProperty::MakeFont(const char* face, const char* size)
{
    std::string faceText(TextOf(face));
    std::string sizeText(TextOf(size));
    if (faceText.empty()) faceText = XmlConfigSystem::Instance()->GetConfigInfo("DEFFONTNAME.value");
    if (sizeText.empty()) sizeText = XmlConfigSystem::Instance()->GetConfigInfo("DEFFONTSIZE.value");
    LOGFONTA font{};
    font.lfHeight = HeightOfPoints(XmlType::ToInt(sizeText.c_str()));
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    lstrcpynA(font.lfFaceName, faceText.c_str(), LF_FACESIZE);
    return font;
}

const _st_XMLCOMMANDINFO* XmlDescriptorProperty::GetCommand(int index) const
{
    if (index < 0 || index >= GetCommandCount()) return nullptr;
    return commands_[index].get();
}

void XmlDescriptorProperty::AddCommand(std::unique_ptr<_st_XMLCOMMANDINFO> command)
{
    // A null command is dropped, so every stored entry is non-null and a null from GetCommand can
    // only mean a bad index.
    if (command) commands_.push_back(std::move(command));
}

RECT XmlDescriptorProperty::ChildRectIn(SIZE parentClient) const
{
    RECT rect = rect_;
    const LONG w = rect_.right - rect_.left;
    const LONG h = rect_.bottom - rect_.top;
    // Alignment replaces the far-edge marks entirely, and an axis without a flag keeps its stored
    // left or top. Example: parent 800x600 and rect 0,0,200,100 with only the horizontal centre
    // flag give 300,0,500,100.
    if (align_) {
        AlignAxis(align_, kHAlignCenter, kHAlignRight, kHAlignLeft, parentClient.cx, w, rect.left);
        AlignAxis(align_, kVAlignCenter, kVAlignBottom, kVAlignTop, parentClient.cy, h, rect.top);
        rect.right = rect.left + w;
        rect.bottom = rect.top + h;
        return rect;
    }
    return MarkedRect(rect_, marks_, parentClient);
}

RECT XmlDescriptorProperty::MarkedRect(const RECT& given, const XmlFarEdgeMarks& marks, SIZE parentClient)
{
    RECT rect = given;
    const LONG w = given.right - given.left;
    const LONG h = given.bottom - given.top;
    // A marked x counts left from the parent's right edge. Example: parent width 800, x #10 and cx
    // 50 give left 790 and right 840.
    if (marks.x) {
        rect.left = parentClient.cx - given.left;
        rect.right = rect.left + w;
    }
    if (marks.y) {
        rect.top = parentClient.cy - given.top;
        rect.bottom = rect.top + h;
    }
    // A marked cx keeps the left edge and puts the right edge cx in from the parent's right edge,
    // so x 10 with cx #20 in width 800 spans 10..780. This runs after the x step and overrides the
    // right edge that step set.
    if (marks.cx) rect.right = parentClient.cx - w;
    if (marks.cy) rect.bottom = parentClient.cy - h;
    return rect;
}

RECT XmlDescriptorProperty::TopLevelRectIn(const RECT& alignReference, SIZE anchorClient) const
{
    if (!align_) return ChildRectIn(anchorClient);
    RECT rect = rect_;
    const LONG w = rect_.right - rect_.left;
    const LONG h = rect_.bottom - rect_.top;
    // Aligned positions are relative to alignReference, so its origin is added to give screen
    // coordinates. An axis without a flag keeps its stored value with no offset.
    if (AlignAxis(align_, kHAlignCenter, kHAlignRight, kHAlignLeft,
                  alignReference.right - alignReference.left, w, rect.left)) {
        rect.left += alignReference.left;
    }
    if (AlignAxis(align_, kVAlignCenter, kVAlignBottom, kVAlignTop,
                  alignReference.bottom - alignReference.top, h, rect.top)) {
        rect.top += alignReference.top;
    }
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
    return rect;
}

RECT XmlDescriptorProperty::ChildRect(HWND parent) const
{
    RECT client{};
    // With no parent, or when GetClientRect fails, the stored rectangle comes back with marks
    // unapplied. A client rectangle's left and top are 0, so its right and bottom are its size.
    if (!parent || !GetClientRect(parent, &client)) return rect_;
    return ChildRectIn({client.right, client.bottom});
}

RECT XmlDescriptorProperty::TopLevelRect(HWND parent) const
{
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT window = screen;
    RECT client = screen;
    if (parent && IsWindow(parent)) {
        GetWindowRect(parent, &window);
        GetClientRect(parent, &client);
    }
    return TopLevelRectIn(window, {client.right - client.left, client.bottom - client.top});
}

int XmlDescriptorLoader::ParseCoord(const XmlElement& element)
{
    if (!element.IsName("COORD")) return 0;
    XmlFarEdgeMarks marks;
    property_->SetRect(ReadRect(element, &marks));
    property_->SetMarks(marks);
    return 1;
}

RECT XmlDescriptorLoader::ReadRect(const XmlElement& element, XmlFarEdgeMarks* marks)
{
    static constexpr XmlAttributeNames kNames{"x", "y", "cx", "cy"};
    const XmlAttributeValues values(element, kNames);
    XmlFarEdgeMarks read;
    const int x = ReadMarked(values[0], read.x);
    const int y = ReadMarked(values[1], read.y);
    const int cx = ReadMarked(values[2], read.cx);
    const int cy = ReadMarked(values[3], read.cy);
    if (marks) *marks = read;
    // cx and cy are sizes, turned here into the right and bottom edges. Marked values stay as
    // read, and MarkedRect applies them later.
    return RECT{x, y, x + cx, y + cy};
}

int XmlDescriptorLoader::ParseFont(const XmlElement& element)
{
    if (!element.IsName("FONT")) return 0;
    property_->SetFont(ReadWholeFont(element));
    return 1;
}

LOGFONTA XmlDescriptorLoader::ReadWholeFont(const XmlElement& element)
{
    // ReadFont puts in the face and size that the element gives.
    return ReadFont(element, XmlDescriptorProperty::DefaultFont());
}

LOGFONTA XmlDescriptorLoader::ReadFont(const XmlElement& element, LOGFONTA base)
{
    static constexpr XmlAttributeNames kNames{"name",      "size",      "bold",   "italic",
                                              "underline", "strikeout", "quality"};
    const XmlAttributeValues values(element, kNames);
    const char* face = values[0];
    const char* size = values[1];
    // An empty or absent face or size keeps base's. The style attributes below change base
    // whenever they are present, even when empty, through XmlType::ToBool.
    if (face && *face) lstrcpynA(base.lfFaceName, face, LF_FACESIZE);
    if (size && *size) base.lfHeight = HeightOfPoints(XmlType::ToInt(size));
    if (const char* bold = values[2]) base.lfWeight = XmlType::ToBool(bold) ? FW_BOLD : FW_NORMAL;
    if (const char* italic = values[3]) base.lfItalic = XmlType::ToBool(italic) ? 1 : 0;
    if (const char* underline = values[4]) base.lfUnderline = XmlType::ToBool(underline) ? 1 : 0;
    if (const char* strikeout = values[5]) base.lfStrikeOut = XmlType::ToBool(strikeout) ? 1 : 0;
    if (const char* quality = values[6]) base.lfQuality = static_cast<BYTE>(XmlType::Instance()->ToValue(quality));
    return base;
}

int XmlDescriptorLoader::ParseBg(const XmlElement& element)
{
    if (!element.IsName("BG")) return 0;
    static constexpr XmlAttributeNames kNames{"image",  "frame",      "icon",    "region",  "bkmode",
                                              "buffer", "alphablend", "bufferx", "buffery", "color"};
    const XmlAttributeValues values(element, kNames);
    // Image, frame, icon, region, buffer and alphablend are written even when absent, so a second
    // BG replaces what an earlier one set.
    property_->SetBgImage(TextOf(values[0]));
    property_->SetFrame(XmlType::ToBool(values[1]));
    property_->SetIcon(TextOf(values[2]));
    property_->SetRegion(XmlType::ToBool(values[3]));
    // A mode that ToDrawType reads as 0 keeps the default TRANSPARENT or the mode an earlier BG
    // set.
    if (const DWORD mode = XmlType::Instance()->ToDrawType(values[4])) property_->SetBkMode(mode);
    property_->SetBuffer(TextOf(values[5]));
    property_->SetAlphaBlend(static_cast<BYTE>(XmlType::ToInt(values[6])));
    if (const char* x = values[7]) property_->SetBufferX(XmlType::ToInt(x));
    if (const char* y = values[8]) property_->SetBufferY(XmlType::ToInt(y));
    if (const char* color = values[9]) property_->SetBgColor(XmlType::ToColor(color));
    return 1;
}

int XmlDescriptorLoader::ParseColors(const XmlElement& element)
{
    if (!element.IsName("COLORS")) return 0;
    property_->SetColors(ReadColors(element));
    return 1;
}

CKelColorSet XmlDescriptorLoader::ReadColors(const XmlElement& element)
{
    // Starts from the current system colours, not the parent's set; only the slots whose
    // attributes the element gives are replaced.
    CKelColorSet colors = XmlDescriptorProperty::SystemColors();
    for (int i = 0; i < UI_COLOR_COUNT; ++i) {
        if (const char* text = element.Attribute(kColors[i].attribute)) colors[i] = XmlType::ToColor(text);
    }
    return colors;
}

int XmlDescriptorLoader::ParseCommand(const XmlElement& element)
{
    if (!element.IsName("COMMAND")) return 0;
    static constexpr XmlAttributeNames kNames{"msg", "notify", "name", "module", "action", "method"};
    const XmlAttributeValues values(element, kNames);
    XmlType* types = XmlType::Instance();
    auto command = std::make_unique<_st_XMLCOMMANDINFO>();
    command->msg = static_cast<int>(types->ToMessage(values[0]));
    command->notify = static_cast<int>(types->ToNotifyCode(values[1]));
    command->name = TextOf(values[2]);
    command->module = TextOf(values[3]);
    const char* action = values[4];
    // Without an action attribute, the command takes the customwnd name, so ParseWindowAttributes
    // must run before this for that name to be set.
    command->action = action ? action : property_->GetCustomWnd();
    command->method = TextOf(values[5]);
    property_->AddCommand(std::move(command));
    return 1;
}

void XmlDescriptorLoader::ParseWindowAttributes(const XmlElement& element)
{
    static constexpr XmlAttributeNames kNames{"style", "exstyle", "align",   "type",
                                              "name",  "caption", "tooltip", "customwnd"};
    const XmlAttributeValues values(element, kNames);
    XmlType* types = XmlType::Instance();
    property_->SetStyle(types->ToStyle(values[0]));
    property_->SetExStyle(types->ToExStyle(values[1]));
    property_->SetAlign(types->ToAlign(values[2]));
    property_->SetType(static_cast<int>(types->ToCtrlType(values[3])));
    property_->SetName(values[4]);
    property_->SetCaption(TextOf(values[5]));
    property_->SetToolTip(TextOf(values[6]));
    property_->SetCustomWnd(TextOf(values[7]));
}

CKelObject* XmlDescriptor::CreateWndObject() const
{
    return windowClass_ ? windowClass_->CreateObject() : nullptr;
}

void XmlDescriptor::AddChild(XmlDescriptor* child)
{
    // Stores the pointer only. The default destructor of a vector of raw pointers does not delete
    // the children.
    if (!child) return;
    children_.push_back(child);
    child->GetProperty()->SetParent(this);
}

void XmlDescriptor::Attach(const CKelRuntimeClass* windowClass, XmlDescriptorProperty* property,
                           XmlDescriptorLoader* loader)
{
    windowClass_ = windowClass;
    property_.Reset(property);
    // loader must not be null. It gets the property pointer without owning it, while this
    // descriptor holds both.
    loader_.Reset(loader);
    loader_->SetProperty(property);
}

void XmlDescriptor::ShareWith(const XmlDescriptor& other)
{
    // The children and the closed flag are not copied, so the copy starts open and with no
    // children.
    loader_ = other.loader_;
    property_ = other.property_;
    window_ = other.window_;
    windowClass_ = other.windowClass_;
}
