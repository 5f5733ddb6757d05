#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelStatic.h"
#include "ui/XmlTextControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_TEXT: a static text in the colours of its definition.
// "SetToolTip" of statics and links.
bool XmlStaticSetToolTip(XmlWnd& control, XmlControlCall& call);

class XmlText : public XmlWndT<CKelStatic, XmlTextControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int Create(HWND parent) override;
    int OnCreated() override;
};
