#pragma once
#include "controls/KelStatic.h"
#include "ui/XmlTextControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_GROUP: a window object without a window. Its parent keeps it and
// frees it when the parent's window goes.
class XmlGroup : public XmlWndT<CKelStatic, XmlGroupControlProperty> {
public:
    int Create(HWND) override { return TypedProperty() ? 1 : 0; }
};
