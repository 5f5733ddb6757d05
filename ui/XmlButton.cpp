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
    if (toggles.size() < 2) return;
    const _st_XMLBTNTOGGLEITEM& previous = *toggles[toggle_];
    toggle_ = (toggle_ + 1) % toggles.size();
    const _st_XMLBTNTOGGLEITEM& next = *toggles[toggle_];
    // Hidden first, so a target shared by both stays shown.
    if (const XmlWnd* target = Sibling(previous.target)) ::ShowWindow(target->GetHwnd(), SW_HIDE);
    if (const XmlWnd* target = Sibling(next.target)) ::ShowWindow(target->GetHwnd(), SW_SHOW);
    if (!next.image.empty()) SetStateImage(XmlResolve::Image(next.image, GetSafeHwnd(), WM_IMAGE_READY));
    SetToolTipText(XmlResolve::Text(next.tooltip));
}
