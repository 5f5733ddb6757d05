#include "ui/XmlPicture.h"

#include "ui/XmlResolve.h"

int XmlPicture::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlPictureControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateBox(property.GetCreateStyle(), property.GetExStyle(), rect, parentWnd, id);
    });
}

int XmlPicture::OnCreated()
{
    const XmlPictureControlProperty& property = Prop();
    const std::string sound = XmlResolve::SoundFile(property.GetSound());
    // A picture reacts to clicks when something is meant to happen on one.
    const bool clickable = !property.linkTarget.empty() || !sound.empty() || (property.GetStyle() & SS_NOTIFY);
    // The box's own message tells it when a remote image has arrived.
    Setup(XmlResolve::Image(property.GetBgImage(), GetSafeHwnd(), WM_IMAGE_READY), XmlResolve::Text(property.GetToolTip()),
          sound, clickable, property.drawMode, property.GetColors());
    if (!property.GetBuffer().empty()) SetBgImage(BufferImage());
    return 1;
}
