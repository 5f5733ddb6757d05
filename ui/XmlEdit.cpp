/*
 * Creates the edit through the shared child creation. OnCreated then applies the definition: state
 * colours, scroll bar skins, text limit, initial text and IME mode.
 */
#include "ui/XmlEdit.h"

#include "ui/XmlScroll.h"

int XmlEdit::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlEditControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateEdit(property.GetExStyle(), property.GetCreateStyle(), rect, parentWnd, id);
    });
}

int XmlEdit::OnCreated()
{
    const XmlEditControlProperty& property = Prop();
    const CKelColorSet& colors = property.GetColors();
    SetStateColors(kFocused, colors[UI_COLOR_TEXT], colors[UI_COLOR_FOCUS]);
    SetStateColors(kUnfocused, colors[UI_COLOR_TEXT], colors[UI_COLOR_WINDOW]);
    SetStateColors(kDisabled, colors[UI_COLOR_GRAYTEXT], colors[UI_COLOR_FACE3D]);
    SetColors(colors);
    // Each scroll skin is tied to the skin's own vertical or horizontal scroll bar window.
    SetScrollSkins(XmlScrollSkin(property.scroll.vertical, Skin().ScrollBar(true).GetSafeHwnd()),
                   XmlScrollSkin(property.scroll.horizontal, Skin().ScrollBar(false).GetSafeHwnd()));
    // A limit of 0 or less keeps the edit's default limit.
    if (property.limitText > 0) SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(property.limitText));
    if (!property.text.empty()) SetWindowTextA(GetSafeHwnd(), property.text.c_str());
    SetConversionMode(property.imeMode);
    return 1;
}
