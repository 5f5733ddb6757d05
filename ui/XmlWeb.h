#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelWebClient.h"
#include "ui/XmlWebControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_WEB: the embedded browser in its skinned frame. The background
// buffer is painted first, the BG image over it; the page named by NAVIGATE
// is opened once the window and its parent are set up, so the parent's
// COMMAND entries hear of it.
class XmlWeb : public XmlWndT<CKelWebClient, XmlWebControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int Create(HWND parent) override;
    int OnCreated() override;
    // A browser event's address as "url".
    void DescribeEvent(UINT msg, WPARAM wparam, LPARAM lparam, CKelVariant& args) const override;
    // "cancel": 1 cancels a navigation or a new window, 0 lets the page close the window.
    void TakeAnswer(UINT msg, WPARAM wparam, LPARAM lparam, CKelVariant& answer) override;
};
