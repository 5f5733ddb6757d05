#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelProgressCtrl.h"
#include "ui/XmlProgressControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_PROGRESS: a progress bar whose fill is the BG image and whose
// background is the BG "buffer" image, with the range, step and position of
// PROGRESSINFO.
class XmlProgress : public XmlWndT<CKelProgressCtrl, XmlProgressControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int Create(HWND parent) override;
    int OnCreated() override;
};
