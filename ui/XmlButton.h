#pragma once
#include "ui/XmlControlOps.h"
#include "ui/XmlButtonBase.h"

#include <cstddef>

// CTRL_TYPE_BUTTON: a push button (or whatever BUTTON type its style names)
// whose clicks step through its TOGGLE entries.
class XmlButton : public XmlButtonBaseT<XmlButtonControlProperty> {
public:
    // What scripts may do to it besides the common operations.
    static XmlControlOpList ScriptOps();
    int OnCreated() override;

protected:
    // With two toggles or more each click moves to the next (wrapping): its
    // target shows, the previous one's hides, its image and tooltip come in.
    void OnClick() override;

private:
    size_t toggle_ = 0;
};
