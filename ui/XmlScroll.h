#pragma once
#include "controls/KelScrollBar.h"
#include "ui/XmlScrollControl.h"
#include "ui/XmlWnd.h"

// The scroll bar skin a SCROLL element names, its images resolved through the
// image registry. A remote image tells bar when it has arrived.
CKelScrollSkin XmlScrollSkin(const _st_XMLSCROLLSKIN& skin, HWND bar = nullptr);

// CTRL_TYPE_SCROLL: a window object without a window, holding the skins of
// its SCROLL elements for the controls that draw scroll bars. Its parent keeps
// it and frees it when the parent's window goes.
class XmlScroll : public XmlWndT<CKelWindow, XmlScrollControlProperty> {
public:
    int Create(HWND) override { return TypedProperty() ? 1 : 0; }
};
