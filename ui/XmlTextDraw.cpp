/*
 * Sets up a text-drawing picture control from its definition once its window exists. Scripts get
 * text reading and writing, plus the picture box tooltip setter.
 */
#include "ui/XmlTextDraw.h"

int XmlTextDraw::OnCreated()
{
    const XmlTextDrawControlProperty& property = Prop();
    SetupPicture();
    SetText(XmlResolve::Text(property.GetCaption()));
    // The strip image may arrive later; in that case WM_IMAGE_READY goes to this window.
    SetStrip(XmlResolve::Image(property.tileImage, GetSafeHwnd(), WM_IMAGE_READY), property.tileText, property.gap);
    SetBkMode(static_cast<int>(property.GetBkMode()));
    SetPosition(property.position);
    // The margin's x and y are passed as the horizontal and vertical offsets of the alignment.
    SetAlignment(property.align, property.margin.x, property.margin.y);
    SetCells(property.smallWidth, property.largeWidth);
    SetupBuffer();
    return 1;
}

// Script operations ------------------------------------------------------------

namespace {

bool GetText(CKelTextDrawCtrl& text, XmlControlCall& call)
{
    call.SetText(XmlControlArg::kText, text.GetText());
    return true;
}

bool SetText(CKelTextDrawCtrl& text, XmlControlCall& call)
{
    text.SetText(call.Text(XmlControlArg::kText));
    return true;
}

const XmlControlOp kTextDrawOps[] = {
    XmlOp<GetText>("GetText"),
    XmlOp<SetText>("SetText"),
    {"SetToolTip", XmlPictureBoxSetToolTip},
};

} // namespace

XmlControlOpList XmlTextDraw::ScriptOps()
{
    return XmlOps(kTextDrawOps);
}
