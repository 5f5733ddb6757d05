#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelFormatDrawCtrl.h"
#include "ui/XmlFormatDrawControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_FORMATDRAW: a format-draw view whose first content is the ITEM
// list of its definition, in document order.
class XmlFormatDraw : public XmlWndT<CKelFormatDrawCtrl, XmlFormatDrawControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int Create(HWND parent) override;
    int OnCreated() override;
    // A clicked link as "link": a copy of its item's table.
    void DescribeEvent(UINT msg, WPARAM wparam, LPARAM lparam, CKelVariant& args) const override;

    // The content table the definition describes: "baseinfo" from LINEINFO,
    // MARGININFO and the BG colour, then one item per ITEM with its names
    // resolved (string keys to texts, image names to files).
    static CKelVariant Content(const XmlFormatDrawControlProperty& property);
};
