#pragma once
#include "controls/KelLinkStatic.h"
#include "ui/XmlTextControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_LINK: a text link; its click reaches the COMMAND entries of the
// parent as STN_CLICKED.
class XmlLink : public XmlWndT<CKelLinkStatic, XmlLinkControlProperty> {
public:
    int Create(HWND parent) override;
    int OnCreated() override;
};
