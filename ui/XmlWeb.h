#pragma once
#include "controls/KelWebClient.h"
#include "ui/XmlWebControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_WEB: the embedded browser in its skinned frame. The background
// buffer is painted first, the BG image over it; the page named by NAVIGATE
// is opened once the window and its parent are set up, so the parent's
// COMMAND entries hear of it.
class XmlWeb : public XmlWndT<CKelWebClient, XmlWebControlProperty> {
public:
    int Create(HWND parent) override;
    int OnCreated() override;
};
