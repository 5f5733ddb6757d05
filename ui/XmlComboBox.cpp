/*
 * Configures a skinned combo box from its parsed definition and exposes item operations to
 * scripts. XmlSetupComboBox pushes images, sound, colours, sizes, scroll skins, text limit and
 * items into the control. XmlComboBox::OnCreated calls it once Create has made the window with the
 * property's create style. DescribeEvent fills in the selection and shown text for WM_COMMAND
 * notifications from the combo itself. The script operations below check item indices against the
 * current count before touching the control, and write their results back into the call.
 */
#include "ui/XmlComboBox.h"

#include "ui/XmlResolve.h"
#include "ui/XmlScroll.h"

#include <cstdlib>

void XmlSetupComboBox(CKelComboBox& combo, const XmlComboBoxControlProperty& property, const CKelColorSet& colors,
                      const std::string& sound)
{
    const HWND hwnd = combo.GetSafeHwnd();
    // The window and WM_IMAGE_READY are handed to the resolver with each image, so an image that
    // is not ready yet can be reported to the combo by that message.
    combo.SetImages(XmlResolve::Image(property.bkImage, hwnd, CKelComboBox::WM_IMAGE_READY),
                    XmlResolve::Image(property.dropImage, hwnd, CKelComboBox::WM_IMAGE_READY));
    combo.SetClickSound(XmlResolve::SoundFile(sound));
    combo.SetColors(colors);
    combo.SetItemHeight(property.itemSize.cy);
    combo.SetMaxDropHeight(property.dropSize.cy);
    // Only a positive cx is sent, so a zero width keeps the control's own dropped width.
    if (property.dropSize.cx > 0) combo.SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(property.dropSize.cx));
    // Scroll skins are applied only when the combo has a drop-down list, each bound to that list's
    // vertical or horizontal bar window.
    if (CKelComboListCtrl* list = combo.GetList()) {
        combo.SetScrollSkins(XmlScrollSkin(property.scroll.vertical, list->ScrollBar(true).GetSafeHwnd()),
                             XmlScrollSkin(property.scroll.horizontal, list->ScrollBar(false).GetSafeHwnd()));
    }
    // Zero means no limit is sent.
    if (property.limitText > 0) combo.SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(property.limitText));
    // Later items overwrite this, so the last item marked select wins; -1 leaves nothing selected.
    int selected = -1;
    for (const auto& item : property.items) {
        const int index = combo.AddString(XmlResolve::Text(item->name));
        // When AddString fails, the item's height, data and selection are all skipped.
        if (index < 0) continue;
        if (item->height > 0) combo.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), item->height);
        // strtol with base 0 reads "0x10" as 16 and "010" as 8; text that is not a number gives 0.
        combo.SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), std::strtol(item->data.c_str(), nullptr, 0));
        if (item->select) selected = index;
    }
    if (selected >= 0) combo.Select(selected);
}

int XmlComboBox::Create(HWND parent)
{
    // CreateChild supplies the rectangle, parent and id; the lambda only picks the window style
    // from the property.
    return CreateChild(parent, [this](const XmlComboBoxControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) { return CreateCombo(property.GetCreateStyle(), rect, parentWnd, id); });
}

int XmlComboBox::OnCreated()
{
    const XmlComboBoxControlProperty& property = Prop();
    XmlSetupComboBox(*this, property, property.GetColors(), property.GetSound());
    return 1;
}

void XmlComboBox::DescribeEvent(UINT msg, WPARAM, LPARAM lparam, CKelVariant& args) const
{
    // Only WM_COMMAND whose lparam is this combo's own window is described; any other message
    // leaves args untouched.
    if (msg != WM_COMMAND || reinterpret_cast<HWND>(lparam) != GetSafeHwnd()) return;
    args.Child(XmlControlArg::kSelection).SetInt(GetCurSel());
    args.Child(XmlControlArg::kText).SetString(GetShownText().c_str());
}

// Script operations ------------------------------------------------------------

namespace {

namespace A = XmlControlArg;

bool ItemArg(CKelComboBox& combo, XmlControlCall& call, int& item)
{
    // Fails on a missing or non-integer argument and on any index outside 0 to count-1.
    return call.Int(A::kItem, item) && item >= 0 && item < combo.GetCount();
}

bool AddItem(CKelComboBox& combo, XmlControlCall& call)
{
    // A negative index counts as failure; otherwise the caller gets back the index the text was
    // placed at.
    const int item = combo.AddString(call.Text(A::kText));
    if (item < 0) return false;
    call.SetInt(A::kItem, item);
    return true;
}

bool InsertItem(CKelComboBox& combo, XmlControlCall& call)
{
    int item = -1;
    // With no item argument, -1 is passed and the text is appended; an item equal to the count
    // also appends. With 3 items, -1 to 3 are accepted and 4 or -2 fail.
    if (call.Has(A::kItem) && (!call.Int(A::kItem, item) || item < -1 || item > combo.GetCount())) return false;
    item = combo.InsertString(item, call.Text(A::kText));
    if (item < 0) return false;
    call.SetInt(A::kItem, item);
    return true;
}

bool DeleteItem(CKelComboBox& combo, XmlControlCall& call)
{
    int item = 0;
    if (!ItemArg(combo, call, item)) return false;
    const int left = combo.DeleteString(item);
    if (left < 0) return false;
    // count gets the number of items left, as DeleteString returns it.
    call.SetInt(A::kCount, left);
    return true;
}

bool ResetContent(CKelComboBox& combo, XmlControlCall&)
{
    combo.SendMessage(CB_RESETCONTENT);
    return true;
}

bool GetItemCount(CKelComboBox& combo, XmlControlCall& call)
{
    call.SetInt(A::kCount, combo.GetCount());
    return true;
}

bool GetItemText(CKelComboBox& combo, XmlControlCall& call)
{
    int item = 0;
    if (!ItemArg(combo, call, item)) return false;
    // An item with no text comes back as an empty string.
    call.SetText(A::kText, combo.GetItemText(item).value_or(std::string()));
    return true;
}

bool GetText(CKelComboBox& combo, XmlControlCall& call)
{
    call.SetText(A::kText, combo.GetShownText());
    return true;
}

// The value of a combo box is its chosen item, -1 for none.
bool GetValue(CKelComboBox& combo, XmlControlCall& call)
{
    call.SetInt(A::kValue, combo.GetCurSel());
    return true;
}

bool SetValue(CKelComboBox& combo, XmlControlCall& call)
{
    int item = 0;
    // -1 clears the selection; any other value must be an existing index, so with 4 items -1 to 3
    // pass.
    if (!call.Int(A::kValue, item) || item < -1 || item >= combo.GetCount()) return false;
    combo.Select(item);
    return true;
}

// Names are searched in this order, and before the common operations when this list is registered
// for the combo type.
const XmlControlOp kComboOps[] = {
    XmlOp<AddItem>("AddItem"),
    XmlOp<InsertItem>("InsertItem"),
    XmlOp<DeleteItem>("DeleteItem"),
    XmlOp<ResetContent>("ResetContent"),
    XmlOp<GetItemCount>("GetItemCount"),
    XmlOp<GetItemText>("GetItemText"),
    XmlOp<GetText>("GetText"),
    XmlOp<GetValue>("GetValue"),
    XmlOp<SetValue>("SetValue"),
};

} // namespace

XmlControlOpList XmlComboBox::ScriptOps()
{
    return XmlOps(kComboOps);
}
