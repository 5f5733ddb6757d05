#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelLinkStatic.h"
#include "ui/XmlTextControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_LINK: a text link; its click reaches the COMMAND entries of the
// parent as STN_CLICKED.
class XmlLink : public XmlWndT<CKelLinkStatic, XmlLinkControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int Create(HWND parent) override;
    int OnCreated() override;
};
