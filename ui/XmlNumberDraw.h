#pragma once
#include "controls/KelNumberDrawCtrl.h"
#include "ui/XmlPicture.h"

// CTRL_TYPE_NUMBERDRAW: the caption read as a 64-bit integer and drawn in
// the digit image of TILEINFO.
class XmlNumberDraw : public XmlPictureBoxT<CKelNumberDrawCtrl, XmlNumberDrawControlProperty> {
public:
    int OnCreated() override;
};
