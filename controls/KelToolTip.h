#pragma once
#include <windows.h>

#include <memory>
#include <string>

// A control's own tooltip: made on the first text with the control's whole
// client area as one tool under its dialog ID; later texts only update it.
// A control the pointer passes through (a STATIC without SS_NOTIFY) gets the
// same area as a tool of its parent, which the tooltip watches itself.
// Windows makes the tooltip belong to the top-level window, so it is destroyed
// with this object (and by then may already be gone with that window).
class CKelToolTip {
public:
    // Makes or updates the tool of control; false when it cannot be made.
    bool SetText(HWND control, const std::string& text);
    // The mouse messages of the control, relayed so the tip shows on hover.
    void Relay(MSG* msg) const;
    // Keeps the tool's rectangle on the whole client area after a resize or
    // move.
    void Resize(HWND control) const;
    void Destroy() { window_.reset(); }
    HWND Get() const { return window_.get(); }

private:
    struct Destroyer {
        void operator()(HWND toolTip) const;
    };
    std::unique_ptr<HWND__, Destroyer> window_;
};
