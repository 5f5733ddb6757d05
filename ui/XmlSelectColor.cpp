/*
 * Creates the colour selector window, and once it exists applies the definition's colour list,
 * initial colour and sample text. Scripts can read and set the selected colour.
 */
#include "ui/XmlSelectColor.h"

#include "ui/XmlResolve.h"

int XmlSelectColor::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlSelectColorControlProperty& property, const RECT& rect,
                                      HWND parentWnd, UINT id) {
        return CreateSelector(property.GetCreateStyle(), property.GetExStyle(), rect, parentWnd, id);
    });
}

int XmlSelectColor::OnCreated()
{
    const XmlSelectColorControlProperty& property = Prop();
    // Both the COLORENTITY list and the definition's colour set go to Setup; the LANGTEXT name is
    // resolved as text here.
    Setup(property.initColor, property.colors, XmlResolve::Text(property.langText), property.GetColors());
    return 1;
}

// Script operations ------------------------------------------------------------

namespace {

// The value is the selected colour as 0xRRGGBB.
bool GetValue(CKelSelectColorCtrl& selector, XmlControlCall& call)
{
    const COLORREF colour = selector.GetSelectedColor();
    // COLORREF keeps red in the low byte, so the channels are swapped. For example,
    // RGB(0x12,0x34,0x56) is returned as 0x123456.
    call.SetInt(XmlControlArg::kValue, static_cast<int>(GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour)));
    return true;
}

bool SetValue(CKelSelectColorCtrl& selector, XmlControlCall& call)
{
    COLORREF colour = 0;
    // If the argument is not a colour, the call fails before the selection is touched.
    return call.Colour(XmlControlArg::kValue, colour) && selector.SelectColor(colour);
}

const XmlControlOp kSelectColorOps[] = {
    XmlOp<GetValue>("GetValue"),
    XmlOp<SetValue>("SetValue"),
};

} // namespace

XmlControlOpList XmlSelectColor::ScriptOps()
{
    return XmlOps(kSelectColorOps);
}
