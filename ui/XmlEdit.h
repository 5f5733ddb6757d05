#pragma once
#include "controls/KelEdit.h"
#include "ui/XmlEditControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_EDIT: a skinned edit in the colours of its definition: the
// "text" colour on "focus" while focused, on "window" otherwise, and
// "graytext" on "face3d" while disabled.
class XmlEdit : public XmlWndT<CKelEdit, XmlEditControlProperty> {
public:
    int Create(HWND parent) override;
    int OnCreated() override;
};
