#pragma once
#include "ui/XmlControlOps.h"
#include "ui/XmlButtonBase.h"

// CTRL_TYPE_RADIO: an automatic radio button. One whose style has WS_GROUP
// starts checked; the TAB target shows while the radio is checked and hides
// while it is not.
class XmlRadio : public XmlButtonBaseT<XmlRadioControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    // Posted to itself once created: the target may be a sibling made later.
    static constexpr UINT WM_SHOW_TAB = WM_USER + 1003;

    int OnCreated() override;

protected:
    void OnCheckChanged() override { ShowTab(); }
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    void ShowTab() const;
};
