/*
 * Creates the skinned rich edit and fills it with the texts, RTF, images and links of its
 * definition, in definition order. Among link notifications, only clicks reach scripts.
 */
#include "ui/XmlRichEdit.h"

#include "action/KelGdiHandle.h"
#include "ui/XmlResolve.h"
#include "ui/XmlScroll.h"

int XmlRichEdit::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlRichEditControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateRichEdit(property.GetExStyle(), property.GetCreateStyle(), rect, parentWnd, id);
    });
}

int XmlRichEdit::OnCreated()
{
    const XmlRichEditControlProperty& property = Prop();
    SetColors(property.GetColors());
    SetScrollSkins(XmlScrollSkin(property.scroll.vertical, Skin().ScrollBar(true).GetSafeHwnd()),
                   XmlScrollSkin(property.scroll.horizontal, Skin().ScrollBar(false).GetSafeHwnd()));
    // A limit of 0 or less sends nothing and keeps the control's own limit.
    if (property.limitText > 0) SendMessage(EM_EXLIMITTEXT, 0, property.limitText);
    for (const auto& content : property.contents) AppendContent(*content);
    CKelEditSkin::SetConversionMode(GetSafeHwnd(), property.imeMode);
    return 1;
}

bool XmlRichEdit::NotifiesScript(const NMHDR& header) const
{
    // Non-link notifications always pass; an EN_LINK passes only when IsLinkClick accepts it.
    return header.code != EN_LINK || IsLinkClick(reinterpret_cast<const ENLINK&>(header));
}

void XmlRichEdit::AppendContent(const _st_XMLRICHEDITCONTENTS& content)
{
    switch (content.kind) {
    case _st_XMLRICHEDITCONTENTS::String:
        // Names go through the string tables, so an unknown id appears as written.
        AppendText(XmlResolve::Text(content.name), content.color, content.align);
        break;
    case _st_XMLRICHEDITCONTENTS::Rtf:
        AppendRtf(XmlResolve::Text(content.name), content.align);
        break;
    case _st_XMLRICHEDITCONTENTS::Image:
        // An image that yields nothing is left out. The temporary bitmap is released when this
        // block ends, after AppendPicture has used it.
        if (const auto image = XmlResolve::Image(content.name)) {
            const CKelGdiHandle<HBITMAP> bitmap(image->GetHBITMAP(GetSysColor(COLOR_WINDOW)));
            AppendPicture(bitmap.Get(), content.align);
        }
        break;
    case _st_XMLRICHEDITCONTENTS::Link:
        AppendLink(XmlResolve::Text(content.name), content.color, content.align);
        break;
    }
}
