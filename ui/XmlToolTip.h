#pragma once
#include "controls/KelToolTipCtrl.h"
#include "ui/XmlToolTipControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_TOOLTIP: a popup tip showing the BG image of its definition,
// hidden by TRACK's rules, with the drop shadow DROPSHADOW asks for.
class XmlToolTip : public XmlWndT<CKelToolTipCtrl, XmlToolTipControlProperty> {
public:
    int Create(HWND parent) override;
    int OnCreated() override;
};
