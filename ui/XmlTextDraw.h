#pragma once
#include "controls/KelTextDrawCtrl.h"
#include "ui/XmlPicture.h"

// CTRL_TYPE_TEXTDRAW: the caption drawn in the image font of TILEINFO.
class XmlTextDraw : public XmlPictureBoxT<CKelTextDrawCtrl, XmlTextDrawControlProperty> {
public:
    int OnCreated() override;
};
