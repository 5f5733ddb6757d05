#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelTextDrawCtrl.h"
#include "ui/XmlPicture.h"

// CTRL_TYPE_TEXTDRAW: the caption drawn in the image font of TILEINFO.
class XmlTextDraw : public XmlPictureBoxT<CKelTextDrawCtrl, XmlTextDrawControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int OnCreated() override;
};
