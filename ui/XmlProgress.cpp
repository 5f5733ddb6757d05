#include "ui/XmlProgress.h"

#include "ui/XmlResolve.h"

int XmlProgress::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlProgressControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateBar(property.GetCreateStyle(), property.GetExStyle(), rect, parentWnd, id);
    });
}

int XmlProgress::OnCreated()
{
    const XmlProgressControlProperty& property = Prop();
    const HWND hwnd = GetSafeHwnd();
    SetColors(property.GetColors());
    // "buffer" names a plain image here: the background-buffer rule does not apply.
    SetImages(XmlResolve::Image(property.GetBgImage(), hwnd, WM_IMAGE_READY),
              XmlResolve::Image(property.GetBuffer(), hwnd, WM_IMAGE_READY));
    SetRange(property.lower, property.upper);
    SetStep(property.step);
    SetPos(property.pos);
    return 1;
}
