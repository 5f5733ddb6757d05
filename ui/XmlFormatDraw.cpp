/*
 * Turns a format-draw definition into the content table its view takes, then creates and sets up
 * that view. Content writes "baseinfo", then one child per item keyed by index. For each item,
 * FillItem writes the type, offset and target plus the fields of its kind, resolving text keys,
 * image names and fonts. Create makes the view through the shared child creation, and OnCreated
 * feeds it the table, sound, colours and background. DescribeEvent reports clicked links to
 * scripts, and ScriptOps adds SetContent.
 */
#include "ui/XmlFormatDraw.h"

#include "ui/XmlResolve.h"

namespace {

using Item = XmlFormatDrawControlItemProperty;

const char* TypeOf(Item::Kind kind)
{
    static const char* const kTypes[] = {
        "TEXT",       // Item::Text
        "LINK",       // Item::Link
        "LINKIMAGE",  // Item::LinkImage
        "IMAGE",      // Item::Image
        "PICTURE",    // Item::Picture
        "NUMBER",     // Item::Number
    };
    // Indexed by the enum value, so kTypes must follow the order of Item::Kind.
    return kTypes[kind];
}

void SetColour(CKelVariant& table, const char* name, COLORREF colour)
{
    // CLR_INVALID marks a colour the definition left out, and its key is then omitted.
    if (colour != CLR_INVALID) table.Child(name).SetInt(static_cast<int>(colour));
}

void SetFont(CKelVariant& table, const LOGFONTA& font)
{
    table.Child("height").SetInt(font.lfHeight);
    table.Child("weight").SetInt(font.lfWeight);
    table.Child("italic").SetInt(font.lfItalic);
    table.Child("underline").SetInt(font.lfUnderline);
    table.Child("strikeout").SetInt(font.lfStrikeOut);
    table.Child("quality").SetInt(font.lfQuality);
    table.Child("facename").SetString(font.lfFaceName);
}

void SetImage(CKelVariant& table, const std::string& name)
{
    // An empty name writes no "image" key. Any other name is written as the resolved file.
    if (!name.empty()) table.Child("image").SetString(XmlResolve::ImageFile(name).c_str());
}

void FillItem(CKelVariant& table, const Item& item, const LOGFONTA& controlFont)
{
    table.Child("type").SetString(TypeOf(item.kind));
    table.Child("yoffset").SetInt(item.yOffset);
    if (item.HasTarget()) table.Child("target").SetString(item.target.c_str());
    switch (item.kind) {
    case Item::Text:
    case Item::Link:
        // Text and Link share this case: resolved text, colours, the background mode when set, and
        // the item's own font or else the control's.
        table.Child("text").SetString(XmlResolve::Text(item.text).c_str());
        SetColour(table, "textcolor", item.textColor);
        SetColour(table, "hovercolor", item.hoverColor);
        SetColour(table, "bkcolor", item.bkColor);
        // A zero mode writes no "bkmode" key.
        if (item.bkMode) table.Child("bkmode").SetInt(static_cast<int>(item.bkMode));
        SetFont(table.Child("font"), item.font.value_or(controlFont));
        break;
    case Item::LinkImage:
        SetImage(table, item.image);
        break;
    case Item::Image:
        SetImage(table, item.image);
        table.Child("index").SetInt(item.imageIndex);
        table.Child("count").SetInt(item.imageCount);
        break;
    case Item::Picture:
        SetImage(table, item.image);
        table.Child("grayscale").SetInt(item.grayscale);
        if (item.bkMode) table.Child("bkmode").SetInt(static_cast<int>(item.bkMode));
        break;
    case Item::Number:
        // IMAGE gives the digits' image; NUMBER the digits (a string key or
        // as written) and the gap between them.
        SetImage(table, item.image);
        table.Child("number").SetString(XmlResolve::Text(item.numberImage).c_str());
        table.Child("gap").SetInt(item.numberGap);
        SetColour(table, "textcolor", item.textColor);
        SetColour(table, "bkcolor", item.bkColor);
        if (item.bkMode) table.Child("bkmode").SetInt(static_cast<int>(item.bkMode));
        break;
    }
}

} // namespace

CKelVariant XmlFormatDraw::Content(const XmlFormatDrawControlProperty& property)
{
    CKelVariant content;
    CKelVariant& base = content.Child("baseinfo");
    base.Child("linegap").SetInt(property.lineGap);
    base.Child("leftmargin").SetInt(property.margin.x);
    base.Child("topmargin").SetInt(property.margin.y);
    if (property.HasBgColor()) base.Child("bkcolor").SetInt(static_cast<int>(property.GetBgColor()));
    const LOGFONTA font = property.GetFont();
    // Items become children 0, 1 and so on in definition order. For example, two ITEMs give
    // children 0 and 1 beside "baseinfo".
    for (size_t i = 0; i < property.items.size(); ++i) {
        FillItem(content.Child(static_cast<int>(i)), *property.items[i], font);
    }
    return content;
}

int XmlFormatDraw::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlFormatDrawControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateView(property.GetCreateStyle(), property.GetExStyle(), rect, parentWnd, id);
    });
}

int XmlFormatDraw::OnCreated()
{
    const XmlFormatDrawControlProperty& property = Prop();
    Setup(Content(property), XmlResolve::SoundFile(property.GetSound()), property.GetColors());
    // The resolver gets the window and WM_IMAGE_READY along with the image name.
    SetBgImage(XmlResolve::Image(property.GetBgImage(), GetSafeHwnd(), WM_IMAGE_READY));
    // A named buffer replaces the background image set just before.
    if (!property.GetBuffer().empty()) SetBgImage(BufferImage());
    return 1;
}

void XmlFormatDraw::DescribeEvent(UINT msg, WPARAM, LPARAM lparam, CKelVariant& args) const
{
    if (msg != WM_NOTIFY) return;
    const auto* record = reinterpret_cast<const _st_FORMATDRAWNOTIFY*>(lparam);
    // Only notifications from this view that carry an item add "link".
    if (record->hdr.hwndFrom == GetSafeHwnd() && record->item) args.Child(XmlControlArg::kLink).CopyFrom(*record->item);
}

// Script operations ------------------------------------------------------------

namespace {

// "content": the whole content table, as a definition's CONTENT gives it.
bool SetContent(CKelFormatDrawCtrl& view, XmlControlCall& call)
{
    // Without a "content" argument the view is left as it was and false is returned.
    if (!call.Has(XmlControlArg::kContent)) return false;
    view.SetContent(call.Arg(XmlControlArg::kContent));
    return true;
}

// Each entry pairs a script name with its handler, and ScriptOps hands out this list.
const XmlControlOp kFormatDrawOps[] = {
    XmlOp<SetContent>("SetContent"),
};

} // namespace

XmlControlOpList XmlFormatDraw::ScriptOps()
{
    return XmlOps(kFormatDrawOps);
}
