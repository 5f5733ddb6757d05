#pragma once
#include "controls/KelTicker.h"
#include "ui/XmlTickerControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_TICKER: a ticker showing the MESSAGE entries of its definition.
// A click on a message sends the parent a click (WM_COMMAND, BN_CLICKED) from
// the id of the message's target name, so the COMMAND entry named like the
// target calls the script; a message without a target clicks as the ticker.
class XmlTicker : public XmlWndT<CKelTicker, XmlTickerControlProperty> {
public:
    int Create(HWND parent) override;
    int OnCreated() override;
};
