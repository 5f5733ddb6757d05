#pragma once
#include "action/KelSingleton.h"
#include "ui/XmlCustomObjectCreator.h"

// Custom windows implemented as action elements: an element of the requested
// name is made through the action manager and handed out when it is a window
// object.
class ActionCustomObjectCreator : public XmlCustomObjectCreator,
                                  public CKelSingleton<ActionCustomObjectCreator> {
public:
    CKelObject* CreateCustomWnd(const char* name) override;
    BOOL ReleaseCustomWnd(CKelObject* object) override;
};
