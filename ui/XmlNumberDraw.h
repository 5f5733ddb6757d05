#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelNumberDrawCtrl.h"
#include "ui/XmlPicture.h"

// CTRL_TYPE_NUMBERDRAW: the caption read as a 64-bit integer and drawn in
// the digit image of TILEINFO.
class XmlNumberDraw : public XmlPictureBoxT<CKelNumberDrawCtrl, XmlNumberDrawControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int OnCreated() override;
};
