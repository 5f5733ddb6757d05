#pragma once
#include "action/KelSingleton.h"

// Owner of the resource layer and the window layer on top of it: brings every
// resource and UI singleton into being at start-up, gives the script system
// the GUI_INFO loader and the UI element the action framework's bridges, and
// releases the singletons at shutdown.
class XmlScript : public CKelSingletonEx<XmlScript> {
public:
    XmlScript() = default;
    virtual ~XmlScript();
    XmlScript(const XmlScript&) = delete;
    XmlScript& operator=(const XmlScript&) = delete;

    void Init();
};
