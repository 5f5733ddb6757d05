#pragma once
#include "ui/XmlControlOps.h"
#include "controls/KelTicker.h"
#include "ui/XmlTickerControl.h"
#include "ui/XmlWnd.h"

// CTRL_TYPE_TICKER: a ticker showing the MESSAGE entries of its definition.
// A click on a message sends the parent a click (WM_COMMAND, BN_CLICKED) from
// the id of the message's target name, so the COMMAND entry named like the
// target calls the script; a message without a target clicks as the ticker.
class XmlTicker : public XmlWndT<CKelTicker, XmlTickerControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int Create(HWND parent) override;
    int OnCreated() override;
    // A click's "message": the clicked message's text and user data.
    void DescribeEvent(UINT msg, WPARAM wparam, LPARAM lparam, CKelVariant& args) const override;

    // A message clicking as the COMMAND entry named target (empty: as the
    // ticker), carrying data for the script: its id for FindMessage.
    DWORD_PTR AddScriptMessage(std::string text, const std::string& target, DWORD timeout, COLORREF colour,
                               LONGLONG data);

    // Script messages carry ids from here on, above any control id, so they
    // never meet a definition's message, whose data is its command id.
    static constexpr DWORD_PTR kFirstScriptId = 0x10000;

private:

    void AddClickable(std::string text, UINT command, DWORD_PTR id, DWORD timeout, COLORREF colour, LONGLONG data);

    DWORD_PTR nextScriptId_ = kFirstScriptId;
    std::string clickedText_;
    LONGLONG clickedData_ = 0;
};
