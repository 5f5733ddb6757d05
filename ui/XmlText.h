#pragma once
#include "controls/KelStatic.h"
#include "ui/XmlTextControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_TEXT: a static text in the colours of its definition.
class XmlText : public XmlWndT<CKelStatic, XmlTextControlProperty> {
public:
    int Create(HWND parent) override;
    int OnCreated() override;
};
