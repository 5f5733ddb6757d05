#include "ui/XmlPicture.h"

#include "ui/XmlContainerSkin.h"
#include "ui/XmlPictureControl.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlStringTSystem.h"

int XmlPicture::Create(HWND parent)
{
    const auto* property = dynamic_cast<const XmlPictureControlProperty*>(GetProperty());
    if (!property) return 0;
    parent = ParentFor(parent);
    const RECT rect = property->ChildRect(parent);
    if (!CreateBox(property->GetCreateStyle(), property->GetExStyle(), rect, parent,
                   static_cast<UINT>(property->GetID()))) {
        return 0;
    }
    return StartUp();
}

int XmlPicture::OnCreated()
{
    const auto& property = *static_cast<const XmlPictureControlProperty*>(GetProperty());
    const std::string tooltip =
        property.GetToolTip().empty() ? std::string()
                                      : XmlStringTSystem::Instance()->FindString(property.GetToolTip().c_str());
    const std::string sound =
        property.GetSound().empty() ? std::string()
                                    : XmlSoundSystem::Instance()->FindSoundFile(property.GetSound().c_str());
    // A picture reacts to clicks when something is meant to happen on one.
    const bool clickable = !property.linkTarget.empty() || !sound.empty() || (property.GetStyle() & SS_NOTIFY);
    // The box's own message tells it when a remote image has arrived.
    Setup(LoadRegistryImage(property.GetBgImage(), GetSafeHwnd(), WM_IMAGE_READY), tooltip, sound, clickable,
          property.drawMode, property.GetColors());
    if (!property.GetBuffer().empty()) SetBgImage(BufferImage());
    return 1;
}
