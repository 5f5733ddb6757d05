#pragma once
#include "controls/KelButton.h"
#include "controls/KelToolTipCtrl.h"
#include "ui/XmlButtonControl.h"
#include "ui/XmlControlOps.h"
#include "ui/XmlResolve.h"
#include "ui/XmlWnd.h"

#include <string>

// The operations scripts may run on check boxes and radios: those of the
// button and their check state as "value".
XmlControlOpList XmlCheckableScriptOps();

// What the button, check box and radio windows share: a BUTTON made with the
// resolved caption; the state image, tooltip, click sound, text colour and
// background buffer handed to the control; the TOOLTIP association shown on
// hover and on click; sibling windows found by name under the same parent.
template <class Property>
class XmlButtonBaseT : public XmlWndT<CKelButton, Property> {
public:
    int Create(HWND parent) override
    {
        return this->CreateChild(parent, [this](const Property& property, const RECT& rect, HWND parentWnd, UINT id) {
            return this->CreateButton(XmlResolve::Text(property.GetCaption()).c_str(), property.GetCreateStyle(), rect,
                                      parentWnd, id);
        });
    }

protected:
    void SetupButton()
    {
        const Property& property = this->Prop();
        this->Setup(XmlResolve::Image(property.GetBgImage(), this->GetSafeHwnd(), CKelButton::WM_IMAGE_READY),
                    XmlResolve::Text(property.GetToolTip()), XmlResolve::SoundFile(property.GetSound()));
        this->SetTextColor(property.GetColors()[UI_COLOR_TEXT]);
        if (property.GetBuffer().empty()) return;
        if (const auto colour = this->BufferColour()) {
            this->SetBackground(true, *colour);
        } else if (CKelPtr<CKelImage> image = this->BufferImage()) {
            this->SetBackgroundImage(true, std::move(image));
        }
    }

    // The window named "<parent's name>.<name>" under the same parent, or null.
    XmlWnd* Sibling(const std::string& name) const
    {
        const XmlWnd* parent = this->CreatingParent();
        return parent && !name.empty() ? parent->FindChild(name) : nullptr;
    }

    void OnHoverEnter() override
    {
        if (!this->Prop().tooltipLink.hover) return;
        AttachToolTip();
        CKelButton::OnHoverEnter();
    }

    void OnClick() override
    {
        if (!this->Prop().tooltipLink.click) {
            this->PlayClickSound();
            return;
        }
        AttachToolTip();
        CKelButton::OnClick();
    }

private:
    // The associated tooltip is shown as the button's popup at the offset;
    // it only shows, so its hiding leaves a check box's check alone.
    void AttachToolTip()
    {
        const XmlToolTipLink& link = this->Prop().tooltipLink;
        if (auto* tip = dynamic_cast<CKelToolTipCtrl*>(Sibling(link.name))) {
            this->SetPopup(tip, link.offset.x, link.offset.y, false);
        }
    }
};
