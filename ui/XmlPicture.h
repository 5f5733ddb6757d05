#pragma once
#include "controls/KelPictureBox.h"
#include "ui/XmlPictureControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_PICTURE: a picture box showing the BG image of its definition.
class XmlPicture : public XmlWndT<CKelPictureBox, XmlPictureControlProperty> {
public:
    int Create(HWND parent) override;
    int OnCreated() override;
};
