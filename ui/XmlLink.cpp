/*
 * Creates a link window from its definition, then styles it. Create builds the window with the
 * resolved caption and style at the rectangle CreateChild supplies. OnCreated, which runs after
 * it, passes the text, background and hover colours, the background mode, the resolved tooltip and
 * the sound file. Scripts get the text control's operations.
 */
#include "ui/XmlLink.h"

#include "ui/XmlResolve.h"
#include "ui/XmlText.h"

int XmlLink::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlLinkControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateLink(XmlResolve::Text(property.GetCaption()).c_str(), property.GetCreateStyle(), rect, parentWnd,
                          id);
    });
}

int XmlLink::OnCreated()
{
    const XmlLinkControlProperty& property = Prop();
    SetupLink(property.GetColor(UI_COLOR_TEXT), property.GetColor(UI_COLOR_FACE3D),
              static_cast<int>(property.GetBkMode()), XmlResolve::Text(property.GetToolTip()),
              property.GetColor(UI_COLOR_HOVER), XmlResolve::SoundFile(property.GetSound()));
    return 1;
}

XmlControlOpList XmlLink::ScriptOps()
{
    return XmlText::ScriptOps();
}
