#include "ui/XmlComboBox.h"

#include "ui/XmlResolve.h"
#include "ui/XmlScroll.h"

#include <cstdlib>

void XmlSetupComboBox(CKelComboBox& combo, const XmlComboBoxControlProperty& property, const CKelColorSet& colors,
                      const std::string& sound)
{
    const HWND hwnd = combo.GetSafeHwnd();
    combo.SetImages(XmlResolve::Image(property.bkImage, hwnd, CKelComboBox::WM_IMAGE_READY),
                    XmlResolve::Image(property.dropImage, hwnd, CKelComboBox::WM_IMAGE_READY));
    combo.SetClickSound(XmlResolve::SoundFile(sound));
    combo.SetColors(colors);
    combo.SetItemHeight(property.itemSize.cy);
    combo.SetMaxDropHeight(property.dropSize.cy);
    if (property.dropSize.cx > 0) combo.SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(property.dropSize.cx));
    if (CKelComboListCtrl* list = combo.GetList()) {
        combo.SetScrollSkins(XmlScrollSkin(property.scroll.vertical, list->ScrollBar(true).GetSafeHwnd()),
                             XmlScrollSkin(property.scroll.horizontal, list->ScrollBar(false).GetSafeHwnd()));
    }
    if (property.limitText > 0) combo.SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(property.limitText));
    int selected = -1;
    for (const auto& item : property.items) {
        const int index = combo.AddString(XmlResolve::Text(item->name));
        if (index < 0) continue;
        if (item->height > 0) combo.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), item->height);
        combo.SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), std::strtol(item->data.c_str(), nullptr, 0));
        if (item->select) selected = index;
    }
    if (selected >= 0) combo.Select(selected);
}

int XmlComboBox::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlComboBoxControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) { return CreateCombo(property.GetCreateStyle(), rect, parentWnd, id); });
}

int XmlComboBox::OnCreated()
{
    const XmlComboBoxControlProperty& property = Prop();
    XmlSetupComboBox(*this, property, property.GetColors(), property.GetSound());
    return 1;
}
