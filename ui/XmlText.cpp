/*
 * Creates CTRL_TYPE_TEXT as a static window with its resolved caption, then applies the text
 * colour, the 3D face colour as background, the background mode and the tooltip. Scripts get text
 * reading and writing, plus a tooltip setter that is also exported.
 */
#include "ui/XmlText.h"

#include "ui/XmlResolve.h"

int XmlText::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlTextControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateStatic(XmlResolve::Text(property.GetCaption()).c_str(), property.GetCreateStyle(), rect,
                            parentWnd, id);
    });
}

int XmlText::OnCreated()
{
    const XmlTextControlProperty& property = Prop();
    Setup(property.GetColor(UI_COLOR_TEXT), property.GetColor(UI_COLOR_FACE3D), static_cast<int>(property.GetBkMode()),
          XmlResolve::Text(property.GetToolTip()));
    return 1;
}

// Script operations ------------------------------------------------------------

namespace {

bool SetToolTip(CKelStatic& text, XmlControlCall& call)
{
    text.SetToolTipText(call.Text(XmlControlArg::kText));
    return true;
}

// GetText and SetText use the common window-text operations and not members of CKelStatic.
const XmlControlOp kStaticOps[] = {
    {"GetText", XmlControlOps::GetWindowText},
    {"SetText", XmlControlOps::SetWindowText},
    {"SetToolTip", XmlStaticSetToolTip},
};

} // namespace

bool XmlStaticSetToolTip(XmlWnd& control, XmlControlCall& call)
{
    // Exported so other window types' operation tables can reuse it; XmlOpOf adapts the generic
    // window to the CKelStatic operation.
    return XmlOpOf<CKelStatic, SetToolTip>(control, call);
}

XmlControlOpList XmlText::ScriptOps()
{
    return XmlOps(kStaticOps);
}
