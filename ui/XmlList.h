#pragma once
#include "controls/KelListCtrl.h"
#include "ui/XmlListControl.h"
#include "ui/XmlWnd.h"

#include <memory>

// CTRL_TYPE_LISTVIEW: a skinned list built from its definition: colours,
// scroll bar skins, image list, header and columns with their elements, and
// one row per LISTITEM template with its elements, one per column in order.
class XmlList : public XmlWndT<CKelListCtrl, XmlListControlProperty> {
public:
    int Create(HWND parent) override;
    int OnCreated() override;

    // The cell element a definition describes, with the list's resolved
    // texts, fonts and images; null for kinds the list does not host.
    std::unique_ptr<LCELEMENT> MakeElement(const XmlListControlElementProperty& cell) const;

private:
    void SetupImageList();
    void AddRows();
};
