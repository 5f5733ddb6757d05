#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelComboBox.h"
#include "ui/XmlComboBoxControl.h"
#include "ui/XmlWnd.h"

// Hands a combo box definition to a combo box: face and drop button images,
// click sound, colours, item height, drop-down size (its width also as the
// dropped width), items (the one marked select shown), the drop-down's scroll
// bar skins and the length limit. Combo-box cells of the list use it too.
void XmlSetupComboBox(CKelComboBox& combo, const XmlComboBoxControlProperty& property, const CKelColorSet& colors,
                      const std::string& sound);

// CTRL_TYPE_COMBOBOX: a skinned combo box with its definition's items.
class XmlComboBox : public XmlWndT<CKelComboBox, XmlComboBoxControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int Create(HWND parent) override;
    int OnCreated() override;
    // Its notifications' "selection" (the chosen item, -1 for none) and its "text".
    void DescribeEvent(UINT msg, WPARAM wparam, LPARAM lparam, CKelVariant& args) const override;
};
