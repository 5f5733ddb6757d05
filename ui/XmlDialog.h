#pragma once
#include "ui/XmlContainer.h"
#include "ui/XmlContainerSkin.h"
#include "ui/XmlWnd.h"
#include "wnd/KelDialog.h"

// CTRL_TYPE_DIALOG: a dialog on a template found by its resid, modeless or
// modal. A modal one lives entirely inside Create and returns its end code.
class XmlDialog : public XmlWndT<CKelDialog, XmlDialogContainerProperty> {
public:
    int Create(HWND parent) override;

    void SetTitleText(std::string text) { skin_.SetTitleText(GetSafeHwnd(), std::move(text)); }
    const std::string& GetTitleText() const { return skin_.GetTitleText(); }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:

    XmlContainerSkin skin_;
    // The popup XmlWnd this modal dialog registered with.
    HWND modalOwner_ = nullptr;
    int startedUp_ = 0;
};
