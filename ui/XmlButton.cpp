/*
 * Runs the push button window. After creation it applies the shared button setup. On each click it
 * first does the base click handling, then steps through the TOGGLE entries. Its script table has
 * six operations: the push button offers only the first four, while check boxes and radios get all
 * six, including reading and setting the check state as a value.
 */
#include "ui/XmlButton.h"

int XmlButton::OnCreated()
{
    SetupButton();
    return 1;
}

void XmlButton::OnClick()
{
    XmlButtonBaseT::OnClick();
    const auto& toggles = Prop().toggles;
    // With no toggles or only one there is nothing to cycle. This return also keeps an empty list
    // from being indexed.
    if (toggles.size() < 2) return;
    const _st_XMLBTNTOGGLEITEM& previous = *toggles[toggle_];
    // The index wraps; with three toggles, 2 becomes 0.
    toggle_ = (toggle_ + 1) % toggles.size();
    const _st_XMLBTNTOGGLEITEM& next = *toggles[toggle_];
    // Hidden first, so a target shared by both stays shown.
    if (const XmlWnd* target = Sibling(previous.target)) ::ShowWindow(target->GetHwnd(), SW_HIDE);
    if (const XmlWnd* target = Sibling(next.target)) ::ShowWindow(target->GetHwnd(), SW_SHOW);
    // An empty image keeps the current one, but the tooltip is always replaced, even by empty
    // text.
    if (!next.image.empty()) SetStateImage(XmlResolve::Image(next.image, GetSafeHwnd(), WM_IMAGE_READY));
    SetToolTipText(XmlResolve::Text(next.tooltip));
}

// Script operations ------------------------------------------------------------

namespace {

namespace A = XmlControlArg;

bool SetImage(CKelButton& button, XmlControlCall& call)
{
    CKelPtr<CKelImage> image;
    if (!XmlControlOps::ImageArg(call, button.GetSafeHwnd(), CKelButton::WM_IMAGE_READY, image)) return false;
    button.SetStateImage(std::move(image));
    return true;
}

bool SetToolTip(CKelButton& button, XmlControlCall& call)
{
    button.SetToolTipText(call.Text(A::kText));
    return true;
}

bool GetValue(CKelButton& button, XmlControlCall& call)
{
    call.SetInt(A::kValue, static_cast<int>(button.SendMessage(BM_GETCHECK)));
    return true;
}

bool SetValue(CKelButton& button, XmlControlCall& call)
{
    int state = 0;
    // Only 0 to 2 (unchecked, checked, indeterminate) are accepted; a missing or other value fails
    // the call.
    if (!call.Int(A::kValue, state) || state < BST_UNCHECKED || state > BST_INDETERMINATE) return false;
    button.SetCheck(static_cast<UINT>(state));
    return true;
}

// The button's own first; check boxes and radios add their state.
const XmlControlOp kButtonOps[] = {
    {"GetText", XmlControlOps::GetWindowText},
    {"SetText", XmlControlOps::SetWindowText},
    XmlOp<SetImage>("SetImage"),
    XmlOp<SetToolTip>("SetToolTip"),
    XmlOp<GetValue>("GetValue"),
    XmlOp<SetValue>("SetValue"),
};
// The number of leading table entries a plain button offers; it must match the table's order, with
// the check-state operations last.
constexpr std::size_t kPlainButtonOps = 4;

} // namespace

XmlControlOpList XmlButton::ScriptOps()
{
    return {kButtonOps, kPlainButtonOps};
}

XmlControlOpList XmlCheckableScriptOps()
{
    return XmlOps(kButtonOps);
}
