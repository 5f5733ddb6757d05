/*
 * Sets up a number-drawing picture box from its definition and lists the script operations it
 * answers, sharing the tooltip operation with the plain picture.
 */
#include "ui/XmlNumberDraw.h"

int XmlNumberDraw::OnCreated()
{
    const XmlNumberDrawControlProperty& property = Prop();
    SetupPicture();
    // The caption is looked up in the string tables first, so a string id may hold the number.
    SetValue(ParseValue(XmlResolve::Text(property.GetCaption())));
    SetStrip(XmlResolve::Image(property.tileImage, GetSafeHwnd(), WM_IMAGE_READY), property.gap);
    SetBkMode(static_cast<int>(property.GetBkMode()));
    SetPosition(property.position);
    SetAlignment(property.align, property.margin.x, property.margin.y);
    SetupBuffer();
    return 1;
}

// Script operations ------------------------------------------------------------

namespace {

bool GetValue(CKelNumberDrawCtrl& number, XmlControlCall& call)
{
    call.SetInt64(XmlControlArg::kValue, number.GetValue());
    return true;
}

bool SetValue(CKelNumberDrawCtrl& number, XmlControlCall& call)
{
    LONGLONG value = 0;
    // A missing or non-integer value argument fails the call and leaves the shown number
    // unchanged.
    if (!call.Int64(XmlControlArg::kValue, value)) return false;
    number.SetValue(value);
    return true;
}

const XmlControlOp kNumberOps[] = {
    XmlOp<GetValue>("GetValue"),
    XmlOp<SetValue>("SetValue"),
    {"SetToolTip", XmlPictureBoxSetToolTip},
};

} // namespace

XmlControlOpList XmlNumberDraw::ScriptOps()
{
    return XmlOps(kNumberOps);
}
