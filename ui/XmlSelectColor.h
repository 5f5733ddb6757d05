#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelSelectColorCtrl.h"
#include "ui/XmlSelectColorControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_SELCOLOR: a colour selector with the COLORENTITY list (the
// defaults when there is none), INITCOLOR selected and LANGTEXT as sample.
class XmlSelectColor : public XmlWndT<CKelSelectColorCtrl, XmlSelectColorControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int Create(HWND parent) override;
    int OnCreated() override;
};
