#pragma once
#include "action/ActionElement.h"

class XmlWnd;

// Script face of the controls of open windows: finds a control by "hwnd", or
// by "window" (a name) or "wnd" (a window object) and "control" (its name as
// the definition writes it, dotted for nested ones; none: the window itself),
// and runs the operation its kind offers under the method's name. A control
// not found, or of a kind without the operation, answers E_FAIL unchanged.
class ContainerXmlControl : public ActionElement {
public:
    long Invoke(const char* method, CKelVariant* args, CKelVariant* result) override;

    // The control the argument names, or null.
    static XmlWnd* FindControl(CKelVariant& args);
};
