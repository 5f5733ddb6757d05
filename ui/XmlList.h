#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelListCtrl.h"
#include "ui/XmlListControl.h"
#include "ui/XmlWnd.h"

#include <memory>

// CTRL_TYPE_LISTVIEW: a skinned list built from its definition: colours,
// scroll bar skins, image list, header and columns with their elements, and
// one row per LISTITEM template with its elements, one per column in order.
class XmlList : public XmlWndT<CKelListCtrl, XmlListControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int Create(HWND parent) override;
    int OnCreated() override;
    // A notification's row as "item" and its column as "subitem" and "column".
    void DescribeEvent(UINT msg, WPARAM wparam, LPARAM lparam, CKelVariant& args) const override;

    // The cell element a definition describes, with the list's resolved
    // texts, fonts and images; null for kinds the list does not host.
    std::unique_ptr<LCELEMENT> MakeElement(const XmlListControlElementProperty& cell) const;

private:
    void SetupImageList();
    void AddRows();
};
