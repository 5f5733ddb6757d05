/*
 * Creates the skinned progress bar and fills it from PROGRESSINFO, the colours and two images. It
 * also offers scripts that read and set the bar's position and range.
 */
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
    // The range is applied before the position, so the position set afterwards is measured against
    // this range.
    SetRange(property.lower, property.upper);
    SetStep(property.step);
    SetPos(property.pos);
    return 1;
}

// Script operations ------------------------------------------------------------

namespace {

namespace A = XmlControlArg;

bool GetValue(CKelProgressCtrl& bar, XmlControlCall& call)
{
    // The position is handed over as an int, not as the 64-bit value the number draw uses.
    call.SetInt(A::kValue, bar.GetPos());
    return true;
}

bool SetValue(CKelProgressCtrl& bar, XmlControlCall& call)
{
    int position = 0;
    if (!call.Int(A::kValue, position)) return false;
    bar.SetPos(position);
    return true;
}

bool SetRange(CKelProgressCtrl& bar, XmlControlCall& call)
{
    int low = 0;
    int high = 0;
    // Fails when either bound is missing or the range is empty or reversed: min 5 with max 5 is
    // refused, while min 0 with max 1 is set.
    if (!call.Int(A::kMin, low) || !call.Int(A::kMax, high) || low >= high) return false;
    bar.SetRange(low, high);
    return true;
}

const XmlControlOp kProgressOps[] = {
    XmlOp<GetValue>("GetValue"),
    XmlOp<SetValue>("SetValue"),
    XmlOp<SetRange>("SetRange"),
};

} // namespace

XmlControlOpList XmlProgress::ScriptOps()
{
    return XmlOps(kProgressOps);
}
