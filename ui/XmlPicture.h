#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelPictureBox.h"
#include "ui/XmlPictureControl.h"
#include "ui/XmlResolve.h"
#include "ui/XmlWnd.h"

// The windows built on a picture box (PICTURE, TEXTDRAW, NUMBERDRAW): created
// as a picture box, they hand over the picture part of their definition
// before their own values and the background buffer last.
template <class Box, class Property>
class XmlPictureBoxT : public XmlWndT<Box, Property> {
public:
    int Create(HWND parent) override
    {
        return this->CreateChild(parent, [this](const Property& property, const RECT& rect, HWND parentWnd, UINT id) {
            return this->CreateBox(property.GetCreateStyle(), property.GetExStyle(), rect, parentWnd, id);
        });
    }

protected:
    // The BG image (told by the box's own message when a remote one arrives),
    // tooltip, click sound, draw mode and colours; the box reacts to clicks
    // when something is meant to happen on one.
    void SetupPicture()
    {
        const Property& property = this->Prop();
        const std::string sound = XmlResolve::SoundFile(property.GetSound());
        const bool clickable = !property.linkTarget.empty() || !sound.empty() || (property.GetStyle() & SS_NOTIFY);
        this->Setup(XmlResolve::Image(property.GetBgImage(), this->GetSafeHwnd(), Box::WM_IMAGE_READY),
                    XmlResolve::Text(property.GetToolTip()), sound, clickable, property.drawMode, property.GetColors());
    }
    void SetupBuffer()
    {
        if (!this->Prop().GetBuffer().empty()) this->SetBgImage(this->BufferImage());
    }
};

// CTRL_TYPE_PICTURE: a picture box showing the BG image of its definition.
// "SetToolTip" of every picture-box control (pictures, image-font text and numbers).
bool XmlPictureBoxSetToolTip(XmlWnd& control, XmlControlCall& call);

class XmlPicture : public XmlPictureBoxT<CKelPictureBox, XmlPictureControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int OnCreated() override;
};
