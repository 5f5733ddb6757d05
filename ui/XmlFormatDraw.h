#pragma once
#include "controls/KelFormatDrawCtrl.h"
#include "ui/XmlFormatDrawControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_FORMATDRAW: a format-draw view whose first content is the ITEM
// list of its definition, in document order.
class XmlFormatDraw : public XmlWndT<CKelFormatDrawCtrl, XmlFormatDrawControlProperty> {
public:
    int Create(HWND parent) override;
    int OnCreated() override;

    // The content table the definition describes: "baseinfo" from LINEINFO,
    // MARGININFO and the BG colour, then one item per ITEM with its names
    // resolved (string keys to texts, image names to files).
    static CKelVariant Content(const XmlFormatDrawControlProperty& property);
};
