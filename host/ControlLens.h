#pragma once
#include "action/KelVariant.h"

#include <windows.h>

#include <string>

namespace kelhost {

// The control under the pointer, described: while on, the lens follows
// the pointer; over a control of a module that offers "Describe" of
// ContainerXmlControl it outlines the control in red, prints its qualified
// name, type, rectangle, images, colours and COMMAND entries, and shows them
// in a small always-on-top window. Polls on a thread timer, so any message
// loop of the host drives it.
class ControlLens {
public:
    static constexpr const char* kInfoClass = "KelLensInfo";
    static constexpr const char* kOutlineClass = "KelLensOutline";

    ControlLens();
    ~ControlLens();
    ControlLens(const ControlLens&) = delete;
    ControlLens& operator=(const ControlLens&) = delete;

    // Looks under the pointer now.
    void Poll();
    // The last control described (empty before the first).
    CKelVariant& Last() { return last_; }
    HWND InfoWindow() const { return info_; }

private:
    void Show(HWND control);

    UINT_PTR timer_ = 0;
    HWND info_ = nullptr;
    HWND text_ = nullptr;
    HWND outline_ = nullptr;
    HWND shown_ = nullptr;
    CKelVariant last_;
};

// Whether hwnd is one of the lens's own windows.
bool IsLensWindow(HWND hwnd);

} // namespace kelhost
