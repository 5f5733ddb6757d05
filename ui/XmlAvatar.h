#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelAvatarBox.h"
#include "ui/XmlAvatarControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_AVATAR: an avatar box showing the LAYER entries of its
// definition (the id is the part, the url a registered image, a path or an
// http:// URL).
class XmlAvatar : public XmlWndT<CKelAvatarBox, XmlAvatarControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int Create(HWND parent) override;
    int OnCreated() override;
};
