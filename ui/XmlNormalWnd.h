#pragma once
#include "ui/XmlContainer.h"
#include "ui/XmlContainerSkin.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_NORMAL: a skinned window of the module's own class, usable as main
// window, popup or child panel.
class XmlNormalWnd : public XmlWndT<CKelWindow, XmlContainerProperty> {
public:
    static constexpr const char* kClassName = "KelXmlNormalWnd";

    int Create(HWND parent) override;
    int OnCreated() override;

    void SetTitleText(std::string text) { skin_.SetTitleText(GetSafeHwnd(), std::move(text)); }
    const std::string& GetTitleText() const { return skin_.GetTitleText(); }
    // The buffer image, drawn first under everything else; empty clears it.
    void SetBufferImage(CKelPtr<CKelImage> image);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    // Tab (with or without Shift) moves the focus forward to the next
    // WS_TABSTOP child.
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    // The background buffer rule: "#PARENT", "#SELF" or a file.
    void ApplyBuffer();

    XmlContainerSkin skin_;
    CKelPtr<CKelImage> buffer_;
};
