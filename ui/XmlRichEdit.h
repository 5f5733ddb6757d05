#pragma once
#include "controls/KelRichEditCtrl.h"
#include "ui/XmlEditControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_RICHEDIT: a skinned rich edit holding the STRING, RTF, IMAGE and
// LINK contents of its definition in order.
class XmlRichEdit : public XmlWndT<CKelRichEditCtrl, XmlRichEditControlProperty> {
public:
    int Create(HWND parent) override;
    int OnCreated() override;
    // Of the control's EN_LINKs only the clicks.
    bool NotifiesScript(const NMHDR& header) const override;

private:
    void AppendContent(const _st_XMLRICHEDITCONTENTS& content);
};
